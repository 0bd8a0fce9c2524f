// Cost of drawing the sky per frame at 1280x720 on the software GL of the test
// machines, through the real back-end module, off screen (needs an X display,
// e.g. xvfb-run). The baseline is the bare frame: clear and finish.
//   BM_BareFrame         clear + glFinish
//   BM_SkyFrame          clear + BeginFrame + EndFrame (sky, stars, sun, moon, glare) + glFinish
//   BM_SkyFrameCpu       the same without waiting for GL: what the calls cost the CPU
// The sky's GPU share is BM_SkyFrame - BM_BareFrame; compare it with the demo's
// still frame (bench/render).
#include "OffscreenGlContext.h"
#include "SkyImageRenderer.h"

#include "atmosphere/Atmosphere.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kWidth = 1280, kHeight = 720;

struct Fixture {
    OffscreenGlContext context;
    SkyImageRenderer renderer;
    SkyRenderOptions options;
    bool ready = false;
    Fixture() {
        std::string error;
        options.width = kWidth, options.height = kHeight;
        options.programFolder = TESSARINE_VIEWER_DIR;
        // A clear late afternoon with the moon up: sky, sun, glare and moon all drawn.
        options.year = 2006, options.month = 8, options.day = 30, options.hour = 16, options.minute = 30;
        options.timeZone = 9, options.latitude = 35, options.longitude = 139;
        options.azimuth = 200, options.pitch = 20;
        if (!context.Create(kWidth, kHeight, error) || !renderer.Initialize(options, error)) {
            std::fprintf(stderr, "sky bench: %s\n", error.c_str());
            return;
        }
        renderer.Apply(options);
        renderer.Render(kWidth, kHeight, nullptr);  // compiles the shaders, loads the textures
        ready = true;
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Clear() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BM_BareFrame(benchmark::State& state) {
    if (!Shared().ready) return state.SkipWithError("no GL");
    for (auto _ : state) {
        Clear();
        glFinish();
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkyFrame(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    for (auto _ : state) {
        Clear();
        f.renderer.GetAtmosphere().BeginFrame(true, false, 0.0);
        f.renderer.GetAtmosphere().EndFrame(true, true);
        glFinish();
    }
}
BENCHMARK(BM_SkyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkyFrameCpu(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    for (auto _ : state) {
        state.PauseTiming();
        Clear();
        glFinish();
        state.ResumeTiming();
        f.renderer.GetAtmosphere().BeginFrame(true, false, 0.0);
        f.renderer.GetAtmosphere().EndFrame(true, true);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkyFrameCpu)->Unit(benchmark::kMicrosecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
namespace {
void BM_SkyDomeOnly(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    for (auto _ : state) {
        Clear();
        f.renderer.GetAtmosphere().BeginFrame(true, false, 0.0);
        glFinish();
    }
}
BENCHMARK(BM_SkyDomeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SunMoonGlareOnly(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.ready) return state.SkipWithError("no GL");
    for (auto _ : state) {
        Clear();
        f.renderer.GetAtmosphere().EndFrame(true, true);
        glFinish();
    }
}
BENCHMARK(BM_SunMoonGlareOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
