// Cost of the clouds on the software GL of the test machines (needs an X
// display, e.g. xvfb-run), through the real back-end module, off screen:
//   BM_WeatherFrame/<type>/<offscreen>  one whole sky frame at 1280x720 (BeginFrame,
//       EndFrame, glFinish) for a weather type; 0 draws the clouds straight into
//       the frame, 1 through the "render-offscreen" image. ClearSky is the floor:
//       the same frame without clouds, same run.
//   BM_CloudUpdateAndSortCpu/<type>  the CPU of the clouds per frame while the
//       camera turns and walks: wind, wrapping, fading, relighting within the
//       budget, the back-to-front sort and the particles' re-sort and batches.
//   BM_SeedLayer/<kind>/<grow>  seeding one layer of a weather recipe (kind 8
//       "Fine2", 7 "Cloudy1", 6 "Storm"), without drawing; grow 1 adds every
//       cloud's build and initial growth, which the frames after a switch share.
#include "OffscreenGlContext.h"
#include "SkyImageRenderer.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/CumulusCloud.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
constexpr int kWidth = 1280, kHeight = 720;
const char* const kTypes[] = {"ClearSky", "Fine1", "Fine2", "Cloudy1", "Cloudy2", "Storm"};

struct Fixture {
    OffscreenGlContext context;
    SkyImageRenderer renderer;
    SkyRenderOptions options;
    bool ready = false;
    Fixture() {
        std::string error;
        options.width = kWidth, options.height = kHeight;
        options.programFolder = TESSARINE_VIEWER_DIR;
        // Noon in summer, looking south and a little up: sun, sky and a field of clouds.
        options.year = 2006, options.month = 8, options.day = 22, options.hour = 12;
        options.timeZone = 9, options.latitude = 35, options.longitude = 139;
        options.azimuth = 180, options.pitch = 15, options.overcast = 0.0;
        if (!context.Create(kWidth, kHeight, error) || !renderer.Initialize(options, error)) {
            std::fprintf(stderr, "cloud bench: %s\n", error.c_str());
            return;
        }
        ready = true;
    }
    void Weather(const char* type) {
        options.weather = type;
        renderer.Apply(options);
        // Lights every cloud, compiles the shaders, fills the batches.
        for (int i = 0; i < 3; ++i) renderer.Render(kWidth, kHeight, nullptr);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_WeatherFrame(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    Welkin::Configuration::Set("render-offscreen", state.range(1) ? "yes" : "no");
    f.Weather(kTypes[state.range(0)]);
    state.SetLabel(std::string(kTypes[state.range(0)]) + (state.range(1) ? " offscreen" : " direct"));
    for (auto _ : state) f.renderer.Render(kWidth, kHeight, nullptr);
    Welkin::Atmosphere& a = f.renderer.GetAtmosphere();
    state.counters["clouds"] = a.GetCloudDrawer() ? a.GetCloudDrawer()->DrawnCloudsThisFrame() : 0;
    state.counters["particles"] = a.GetCloudDrawer() ? a.GetCloudDrawer()->DrawnParticlesThisFrame() : 0;
}
BENCHMARK(BM_WeatherFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_CloudUpdateAndSortCpu(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    Welkin::Configuration::Set("render-offscreen", "no");
    f.Weather(kTypes[state.range(0)]);
    state.SetLabel(kTypes[state.range(0)]);
    Welkin::Atmosphere& a = f.renderer.GetAtmosphere();
    Welkin::CloudDrawer* drawer = a.GetCloudDrawer();
    double heading = 0.0, walk = 0.0;
    unsigned int now = 100000;
    for (auto _ : state) {
        // The camera turns a degree and walks a metre per frame; the wind blows.
        state.PauseTiming();
        heading += 1.0, walk += 1.0, now += 16;
        double view[16], projection[16];
        SkyImageRenderer::ViewMatrices(heading, 15.0, 60.0, double(kWidth) / kHeight, view, projection);
        // The camera's position sits in the view's translation row (rotated).
        const double p[3] = {walk, 1.6, 0.0};
        for (int c = 0; c < 3; ++c) view[12 + c] = p[0] * view[c] + p[1] * view[4 + c] + p[2] * view[8 + c];
        a.SetCameraMatrix(view);
        state.ResumeTiming();
        a.GetConditions().Advance(0.016, a.GetBasis().East(), a.GetBasis().North());
        const std::vector<Welkin::SortedDrawable*> order = a.PrepareSortedDrawables(now);
        int shown = 0;
        for (Welkin::SortedDrawable* d : order)
            if (auto* cumulus = dynamic_cast<Welkin::CumulusCloud*>(d))
                if (drawer && !d->Cull(a.GetCameraPosition())) shown += drawer->PrepareCumulus(*cumulus) ? 1 : 0;
        benchmark::DoNotOptimize(shown);
    }
    state.counters["drawables"] = static_cast<double>(a.LastSortedCount());
}
BENCHMARK(BM_CloudUpdateAndSortCpu)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// grow 0: seeding alone (sizes and places, what a weather switch pays at
// once); 1: seeding and every cloud's build and initial growth (what the
// frames after it share out, and what seeding cost when it did all at once).
void BM_SeedLayer(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");  // the configuration comes with the engine
    const int kind = static_cast<int>(state.range(0));
    const bool grow = state.range(1) != 0;
    Welkin::DefaultRandomNumberGenerator random;
    std::size_t clouds = 0, particles = 0;
    for (auto _ : state) {
        std::unique_ptr<Welkin::CloudLayer> layer = Welkin::CreateCloudLayer(kind);
        layer->SetBaseAltitude(1000);
        layer->SetThickness(500);
        layer->SetBaseLength(30000);
        layer->SetBaseWidth(30000);
        layer->SetDensity(kind == 8 ? 0.15 : kind == 7 ? 0.5 : 0.85);
        Welkin::CloudSeedContext context;
        context.random = &random;
        context.windVelocity = Welkin::Vector3(5, 0, 0);
        layer->SeedClouds(context);
        if (grow) layer->FinishPreparation(random);
        clouds = layer->GetCloudCount();
        particles = 0;
        for (const auto& c : layer->GetClouds())
            particles += static_cast<const Welkin::CumulusCloud&>(*c).VisibleCount();
    }
    state.counters["clouds"] = static_cast<double>(clouds);
    state.counters["visible particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_SeedLayer)->ArgsProduct({{8, 7, 6}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
