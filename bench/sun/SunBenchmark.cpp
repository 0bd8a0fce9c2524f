// tessarine-sun's figures on the demo package:
//  1. occlusion rays per second through ShadowCasters against the bare ray
//     tracer's rtcOccluded1 / rtcOccluded16 on the same scene and rays, single
//     and in packets of 16, alternated in one run (goal >= 0.9x);
//  2. one day in 5-minute steps refined to 10 s or better for about 100,000
//     samples (a ground grid over the demo), on every core (goal <= 10 s);
//  3. a whole year estimated from days spread over the year.
// Usage: bench_sun [PACKAGE.zts] [SAMPLES]
#include <embree3/rtcore.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "SceneSun.h"
#include "ShadowCasters.h"
#include "SunExposure.h"
#include "SunPackage.h"
#include "SunSamples.h"
#include "SunTimeGrid.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Rays {
    std::vector<float> x, y, z;  // origins
    std::vector<float> dx, dy, dz;  // one direction per packet of 16 rays
};

// Every sample toward the sun at several moments of the day, grouped by
// moment so that each packet of 16 shares a direction, as in the tool.
Rays MakeRays(const std::vector<SunSample>& samples, SceneSun& sun) {
    Rays rays;
    const std::size_t packets = samples.size() / 16;
    for (double hour : {8.0, 10.0, 12.0, 14.0, 16.0}) {
        const SunSight s = sun.At({2027, 3, 21}, hour * 3600);
        for (std::size_t p = 0; p < packets; ++p) {
            for (std::size_t i = 0; i < 16; ++i) {
                const SunSample& sample = samples[p * 16 + i];
                rays.x.push_back(sample.position[0]);
                rays.y.push_back(sample.position[1] + kRayOffsetMetres);
                rays.z.push_back(sample.position[2]);
            }
            rays.dx.push_back(float(s.direction[0]));
            rays.dy.push_back(float(s.direction[1]));
            rays.dz.push_back(float(s.direction[2]));
        }
    }
    return rays;
}

std::size_t OursSingle(const ShadowCasters& casters, const Rays& r) {
    std::size_t blocked = 0;
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        const float o[3] = {r.x[i], r.y[i], r.z[i]};
        const float d[3] = {r.dx[i / 16], r.dy[i / 16], r.dz[i / 16]};
        blocked += casters.Occluded(o, d);
    }
    return blocked;
}

std::size_t BareSingle(RTCScene scene, const Rays& r) {
    std::size_t blocked = 0;
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        RTCRay ray;
        ray.org_x = r.x[i], ray.org_y = r.y[i], ray.org_z = r.z[i], ray.tnear = 0;
        ray.dir_x = r.dx[i / 16], ray.dir_y = r.dy[i / 16], ray.dir_z = r.dz[i / 16];
        ray.time = 0, ray.tfar = std::numeric_limits<float>::infinity(), ray.mask = ~0u, ray.id = 0, ray.flags = 0;
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        rtcOccluded1(scene, &context, &ray);
        blocked += ray.tfar < 0;
    }
    return blocked;
}

std::size_t OursPacket(const ShadowCasters& casters, const Rays& r) {
    std::size_t blocked = 0;
    alignas(64) int valid[16], out[16];
    std::fill(valid, valid + 16, -1);
    for (std::size_t p = 0; p < r.dx.size(); ++p) {
        const float d[3] = {r.dx[p], r.dy[p], r.dz[p]};
        casters.Occluded16(valid, &r.x[p * 16], &r.y[p * 16], &r.z[p * 16], d, out);
        for (int i = 0; i < 16; ++i) blocked += out[i];
    }
    return blocked;
}

std::size_t BarePacket(RTCScene scene, const Rays& r) {
    std::size_t blocked = 0;
    alignas(64) int valid[16];
    std::fill(valid, valid + 16, -1);
    for (std::size_t p = 0; p < r.dx.size(); ++p) {
        alignas(64) RTCRay16 rays;
        for (int i = 0; i < 16; ++i) {
            rays.org_x[i] = r.x[p * 16 + i], rays.org_y[i] = r.y[p * 16 + i], rays.org_z[i] = r.z[p * 16 + i];
            rays.tnear[i] = 0;
            rays.dir_x[i] = r.dx[p], rays.dir_y[i] = r.dy[p], rays.dir_z[i] = r.dz[p];
            rays.time[i] = 0, rays.tfar[i] = std::numeric_limits<float>::infinity();
            rays.mask[i] = ~0u, rays.id[i] = unsigned(i), rays.flags[i] = 0;
        }
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        context.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
        rtcOccluded16(valid, scene, &context, &rays);
        for (int i = 0; i < 16; ++i) blocked += rays.tfar[i] < 0;
    }
    return blocked;
}

// Best of alternated rounds, rays per second.
template <class A, class B>
void Compare(const char* what, std::size_t rays, A ours, B bare) {
    double bestOurs = 1e30, bestBare = 1e30;
    std::size_t a = 0, b = 0;
    // Rounds alternate which goes first, so that neither always finds the
    // caches warmed by the other.
    for (int round = 0; round < 8; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto t = Clock::now();
            if ((round + turn) % 2 == 0) {
                a = ours();
                bestOurs = std::min(bestOurs, Seconds(t));
            } else {
                b = bare();
                bestBare = std::min(bestBare, Seconds(t));
            }
        }
    }
    std::printf("%-8s rays %zu (blocked %zu / %zu): ours %.2f M rays/s, bare %.2f M rays/s, ratio %.3f (goal >= 0.9)\n",
                what, rays, a, b, rays / bestOurs / 1e6, rays / bestBare / 1e6, bestBare / bestOurs);
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    const std::string package = argc > 1 ? argv[1] : TESSARINE_DEMO_PACKAGE;
    const double wanted = argc > 2 ? std::atof(argv[2]) : 100000;

    auto t = Clock::now();
    const SunScene scene = ReadSunScene(package);
    const double readSeconds = Seconds(t);
    t = Clock::now();
    const ShadowCasters casters(scene.casterVertices, scene.casterTriangles);
    std::printf("package %s: %zu caster triangles, read %.2f s, tree %.2f s\n", package.c_str(),
                casters.TriangleCount(), readSeconds, Seconds(t));

    // A ground grid over the demo with about `wanted` samples.
    const double area = double(scene.boundsMax[0] - scene.boundsMin[0]) * (scene.boundsMax[2] - scene.boundsMin[2]);
    SunSampleSet set;
    AddGroundGrid(scene, 0.0, std::sqrt(area / wanted), set);
    std::printf("samples: %zu on a ground grid %.3f m apart\n", set.samples.size(), std::sqrt(area / wanted));

    SceneSun sun(scene.site);
    const Rays rays = MakeRays(set.samples, sun);
    Compare("single", rays.x.size(), [&] { return OursSingle(casters, rays); }, [&] { return BareSingle(casters.Scene(), rays); });
    Compare("packet16", rays.x.size(), [&] { return OursPacket(casters, rays); }, [&] { return BarePacket(casters.Scene(), rays); });

    const SunTimeGrid grid = MakeSunTimeGrid(0, 24, 5);
    t = Clock::now();
    { const SunDay day(sun, grid, {2027, 3, 21}, 0); }
    const double sunSeconds = Seconds(t);
    std::printf("the sun at %ld ticks of one day: %.3f s\n", grid.Ticks() + 1, sunSeconds);

    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    t = Clock::now();
    const auto exposures = ExposeAll(casters, scene.site, grid, {{2027, 3, 21}}, 0, set.samples, threads);
    const double daySeconds = Seconds(t);
    double lit = 0;
    for (const SunExposure& e : exposures) lit += double(e.litHalfTicks) * grid.HalfTickSeconds() / 3600;
    std::printf("one day (2027-03-21), %zu samples, 5-minute steps refined to %.3f s, %d threads: %.2f s "
                "(goal <= 10 s); mean %.2f h of sun\n",
                set.samples.size(), grid.TickSeconds(), threads, daySeconds, lit / double(exposures.size()));

    // The year from four days a season apart (the long days cost the most rays).
    double spread = 0;
    const SunDate days[] = {{2027, 3, 21}, {2027, 6, 21}, {2027, 9, 21}, {2027, 12, 21}};
    for (const SunDate& d : days) {
        t = Clock::now();
        ExposeAll(casters, scene.site, grid, {d}, 0, set.samples, threads);
        spread += Seconds(t);
    }
    const double year = spread / 4 * 365;
    std::printf("a year estimated from 4 days: %.0f s = %.1f min on this machine (goal <= 30 min); "
                "in slices the same numbers, the time divided by the machines\n",
                year, year / 60);
    return 0;
}
