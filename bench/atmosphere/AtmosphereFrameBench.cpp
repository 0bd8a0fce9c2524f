// CPU cost of the atmosphere's per-frame work with a running scene clock:
// BeginFrame (ephemeris, sky light and distribution, horizon colour, fog)
// plus the light queries the host makes each frame. The still-clock case is
// the baseline: same calls, nothing to recompute.
#include "atmosphere/Atmosphere.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/RenderBackend.h"
#include "atmosphere/Sky.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Welkin;

namespace {

// Gives a context and accepts the matrices; drawing is not part of this measure.
class ContextOnlyBackend : public RenderBackend {
public:
    void* SetEnvironment(bool, void*, const std::string&) override { return this; }
    bool SetContext(void*) override { return true; }
    bool SetModelviewMatrix(const double*) override { return true; }
    bool SetProjectionMatrix(const double*) override { return true; }
};

std::unique_ptr<Atmosphere> MakeAtmosphere() {
    auto a = std::make_unique<Atmosphere>();
    if (a->Initialize(std::make_unique<ContextOnlyBackend>(), std::string(TESSARINE_SOURCE_DIR) + "/res/welkin", true,
                      nullptr) != 0)
        std::abort();
    Location place;
    place.latitude = 35.7, place.longitude = 139.7, place.altitude = 40.0;
    a->GetConditions().SetLocation(place);
    return a;
}

LocalTime StartTime() {
    LocalTime t;
    t.year = 2024, t.month = 9, t.day = 23, t.hour = 16, t.minutes = 30, t.timeZone = 9, t.dst = false;
    return t;
}

double QueryLights(const Atmosphere& a) {
    double x, y, z, r, g, b, sum = 0;
    a.GetSunOrMoonPosition(x, y, z);
    sum += x + y + z;
    a.GetSunPosition(x, y, z);
    sum += x + y + z;
    a.GetSunOrMoonColor(r, g, b);
    sum += r + g + b;
    a.GetAmbientColor(r, g, b);
    sum += r + g + b;
    return sum;
}

void BM_BeginFrameRunningClock(benchmark::State& state) {
    auto a = MakeAtmosphere();
    LocalTime t = StartTime();
    for (auto _ : state) {
        t.seconds += 2.0;  // a time scale of about 120 at 60 frames per second
        if (t.seconds >= 3600.0) t.seconds = 0.0;
        a->GetConditions().SetTime(t);
        a->BeginFrame(true);
        benchmark::DoNotOptimize(QueryLights(*a));
    }
    if (a->GetEphemeris()->GetUpdateCount() < static_cast<long>(state.iterations())) state.SkipWithError("clock did not run");
}
BENCHMARK(BM_BeginFrameRunningClock)->Unit(benchmark::kMicrosecond);

void BM_BeginFrameStillClock(benchmark::State& state) {
    auto a = MakeAtmosphere();
    a->GetConditions().SetTime(StartTime());
    for (auto _ : state) {
        a->BeginFrame(true);
        benchmark::DoNotOptimize(QueryLights(*a));
    }
}
BENCHMARK(BM_BeginFrameStillClock)->Unit(benchmark::kMicrosecond);

// The engine's own CPU side of a whole frame, BeginFrame + EndFrame with a
// running clock, without the drawing (which sky_draw_bench measures on GL).
void BM_BeginAndEndFrameRunningClock(benchmark::State& state) {
    auto a = MakeAtmosphere();
    LocalTime t = StartTime();
    for (auto _ : state) {
        t.seconds += 2.0;
        if (t.seconds >= 3600.0) t.seconds = 0.0;
        a->GetConditions().SetTime(t);
        a->BeginFrame(true);
        a->EndFrame(true, true);
        benchmark::DoNotOptimize(QueryLights(*a));
    }
}
BENCHMARK(BM_BeginAndEndFrameRunningClock)->Unit(benchmark::kMicrosecond);

void BM_EphemerisUpdate(benchmark::State& state) {
    Ephemeris e;
    LocalTime t = StartTime();
    Location place;
    for (auto _ : state) {
        t.seconds += 2.0;
        benchmark::DoNotOptimize(e.UpdateEphemeris(t, place));
    }
}
BENCHMARK(BM_EphemerisUpdate)->Unit(benchmark::kMicrosecond);

void BM_SkyUpdate(benchmark::State& state) {
    auto a = MakeAtmosphere();
    Ephemeris e;
    LocalTime t = StartTime();
    Sky& sky = *a->GetSky();
    for (auto _ : state) {
        t.seconds += 2.0;
        e.UpdateEphemeris(t, a->GetConditions().GetLocation());
        sky.Update(&e, 40.0);
        benchmark::DoNotOptimize(sky.GetDirectLightColor());
    }
}
BENCHMARK(BM_SkyUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
