// Collision data and ray queries: our build against a bare Embree build of the
// same triangles, single-ray throughput, one walk frame's probes, and memory.

#include "BuildCollisionTree.h"
#include "CollisionProbes.h"
#include "FloorProbe.h"
#include "RayTrace.h"
#include "WallProbe.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Both triangle counts are passed as the benchmark argument and mapped back to a built scene by
// TheScene, where any value other than kTriangles selects the small scene.
constexpr uint32_t kTriangles = 1000000;
constexpr uint32_t kSmallTriangles = 60000;  // about a furnished house
constexpr double kExtent = 5000.0;  // the scene spans ±kExtent horizontally

// About a million triangles as a district of buildings: one box (12
// triangles, 8 shared vertices) per cell of a grid, standing on a ground plane.
struct Soup {
  std::vector<float> vertices;
  std::vector<uint32_t> indices;  // four per triangle, as gathered

  // Deterministic for a given count (seed 7). For 1,000,000 triangles: 83,333 boxes give 999,996
  // triangles on a 289 by 289 grid of cells about 34.6 units wide, and the ground adds the last 4.
  // For 60,000: exactly 5,000 boxes on 71 by 71 cells, so the ground's four vertices are added but
  // none of its triangles.
  explicit Soup(uint32_t triangles = kTriangles) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const uint32_t boxes = triangles / 12;
    const uint32_t n = uint32_t(std::ceil(std::sqrt(double(boxes))));
    const float cell = float(2 * kExtent / n);
    vertices.reserve(size_t(boxes) * 24 + 12);
    indices.reserve(size_t(triangles) * 4);
    static const uint32_t faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                          {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
    for (uint32_t b = 0; b < boxes; ++b) {
      // The footprint is 30% to 90% of the cell, shifted by a random share of the leftover so the
      // box stays inside its own cell; heights run from 50 to 1200.
      const float sx = cell * (0.3f + 0.6f * unit(rng)), sz = cell * (0.3f + 0.6f * unit(rng));
      const float x = float(-kExtent) + cell * (b % n) + (cell - sx) * unit(rng);
      const float z = float(-kExtent) + cell * (b / n) + (cell - sz) * unit(rng);
      const float y = 0, sy = 50 + 1150 * unit(rng);
      const uint32_t base = uint32_t(vertices.size() / 3);
      const float corners[8][3] = {{x, y, z},           {x + sx, y, z},           {x + sx, y, z + sz},
                                   {x, y, z + sz},      {x, y + sy, z},           {x + sx, y + sy, z},
                                   {x + sx, y + sy, z + sz}, {x, y + sy, z + sz}};
      for (const auto& c : corners) vertices.insert(vertices.end(), {c[0], c[1], c[2]});
      for (const auto& f : faces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], 1u});
    }
    // Fill up to the exact count with ground triangles.
    const uint32_t base = uint32_t(vertices.size() / 3);
    vertices.insert(vertices.end(), {float(-kExtent), 0, float(-kExtent), float(kExtent), 0, float(-kExtent),
                                     float(kExtent), 0, float(kExtent), float(-kExtent), 0, float(kExtent)});
    // Alternates the two halves of the ground quad, (0,1,2) then (0,2,3), until the exact count is
    // reached; for the 1M soup the 4 leftovers are the quad twice over.
    while (indices.size() / 4 < triangles) {
      const bool odd = (indices.size() / 4) % 2;
      indices.insert(indices.end(), {base, base + (odd ? 2u : 1u), base + (odd ? 3u : 2u), 1u});
    }
  }
  uint32_t VertexCount() const { return uint32_t(vertices.size() / 3); }
};

const Soup& TheSoup() {
  static const Soup soup;
  return soup;
}

// Puts a fresh copy of the soup into the slot. The data is released and the slot marked not ready
// first, so a reused slot starts from nothing; every caller here runs BuildCollisionTree after it.
void Fill(CollisionSlot& slot, const Soup& soup) {
  CollisionData& data = slot.Data();
  data.Release();
  slot.ready = false;
  data.vertices = soup.vertices;
  data.indices = soup.indices;
  data.vertexCount = soup.VertexCount();
  data.triangleCount = uint32_t(soup.indices.size() / 4);
}

// The baseline: the same triangles handed to Embree as they are.
RTCScene BareBuild(const Soup& soup) {
  // Uses the device CollisionData hands out, so the baseline and our build run on the same Embree
  // device.
  RTCDevice device = CollisionData::Device();
  RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
  // Shared buffers point into the soup instead of copying it, so the soup must outlive the scene,
  // which each caller releases in the same iteration. The index stride of four uints steps over
  // each triangle's fourth value.
  rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, soup.vertices.data(), 0,
                             3 * sizeof(float), soup.VertexCount());
  rtcSetSharedGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, soup.indices.data(), 0,
                             4 * sizeof(uint32_t), soup.indices.size() / 4);
  rtcCommitGeometry(g);
  RTCScene scene = rtcNewScene(device);
  rtcAttachGeometry(scene, g);
  rtcReleaseGeometry(g);
  rtcCommitScene(scene);
  return scene;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Returns the kB figure of the first /proc/self/status line that starts with key, parsed after the
// key and stopping at the unit; returns -1 when no line matches or the file cannot be read.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return -1;
}

// Memory of a 1M-triangle build: the peak while building and what stays.
void BM_BuildMemory(benchmark::State& state) {
  const Soup& soup = TheSoup();
  for (auto _ : state) {
    state.PauseTiming();
    auto slot = std::make_unique<CollisionSlot>();
    const long before = StatusKb("VmRSS:");
    Fill(*slot, soup);
    const long gathered = StatusKb("VmRSS:");
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // restart the peak count
    state.ResumeTiming();
    BuildCollisionTree(*slot, {});
    state.PauseTiming();
    const long peak = StatusKb("VmHWM:");
    const long after = StatusKb("VmRSS:");
    // All three figures are in MB relative to the resident size before gathering: gathered covers
    // the copied arrays, and peak covers the arrays plus the most the build held at once.
    state.counters["gathered_MB"] = (gathered - before) / 1024.0;
    state.counters["peak_MB"] = (peak - before) / 1024.0;
    state.counters["after_MB"] = (after - before) / 1024.0;
    slot.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Build of 1M triangles: ours (bound box, hand-over, tree, freeing the arrays)
// and the bare Embree build, alternated in the same run.
void BM_BuildCollisionData(benchmark::State& state) {
  const Soup& soup = TheSoup();
  // Soup vertices need Embree's 16-byte read slack for the shared baseline.
  const_cast<Soup&>(soup).vertices.reserve(soup.vertices.size() + 4);
  // Both totals are divided by the iteration count below; only our time feeds the manual time that
  // the framework reports.
  double ours = 0, bare = 0;
  for (auto _ : state) {
    CollisionSlot slot;
    Fill(slot, soup);
    auto t0 = std::chrono::steady_clock::now();
    BuildCollisionTree(slot, {});
    auto t1 = std::chrono::steady_clock::now();
    RTCScene scene = BareBuild(soup);
    auto t2 = std::chrono::steady_clock::now();
    rtcReleaseScene(scene);
    ours += Seconds(t1 - t0);
    bare += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t1 - t0));
  }
  state.counters["ours_ms"] = 1e3 * ours / state.iterations();
  state.counters["bare_ms"] = 1e3 * bare / state.iterations();
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_BuildCollisionData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

struct BuiltScene {
  CollisionSlot slot;
  explicit BuiltScene(uint32_t triangles) {
    // The 1M case reuses the shared soup; other counts build a temporary soup that Fill copies, so
    // it may go out of scope afterwards.
    if (triangles == kTriangles) Fill(slot, TheSoup());
    else Fill(slot, Soup(triangles));
    BuildCollisionTree(slot, {});
  }
};
// The district of 1M triangles, or a smaller one of the same extent.
BuiltScene& TheScene(uint32_t triangles = kTriangles) {
  static BuiltScene big(kTriangles);
  static BuiltScene small(kSmallTriangles);
  return triangles == kTriangles ? big : small;
}

struct Ray {
  Vec3 origin, direction;
};
// Seed 11 is fixed, so both ray benchmarks trace the same rays. Origins lie anywhere over the
// scene up to height 1600, above the tallest box (1200); directions are unnormalized, with
// components in [-1, 1], and are redrawn while shorter than 1e-3.
std::vector<Ray> IncoherentRays(size_t n) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(-kExtent, kExtent), y(0, 1600), dir(-1, 1);
  std::vector<Ray> rays(n);
  for (Ray& r : rays) {
    r.origin = {pos(rng), y(rng), pos(rng)};
    do r.direction = {dir(rng), dir(rng), dir(rng)};
    while (r.direction.Length() < 1e-3);
  }
  return rays;
}

void BM_IncoherentRays(benchmark::State& state) {
  RTCScene scene = TheScene(uint32_t(state.range(0))).slot.QueryScene();
  const std::vector<Ray> rays = IncoherentRays(1 << 20);
  RayTrace tracer;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask works only because the ray count is 1 << 20, a power of two: after 1,048,576
    // iterations it wraps to the first ray.
    const Ray& r = rays[i++ & (rays.size() - 1)];
    float d;
    hits += tracer.Intersect(r.direction, r.origin, scene, &d);
  }
  state.SetItemsProcessed(state.iterations());
  // kIsRate divides by elapsed time, so iterations counted in millions give millions of rays per
  // second.
  state.counters["Mrays_per_s"] = benchmark::Counter(double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
  state.counters["hit_fraction"] = double(hits) / state.iterations();
}
BENCHMARK(BM_IncoherentRays)->Arg(kTriangles)->Arg(kSmallTriangles)->MinTime(2.0);

// Bare rtcIntersect1 on the same rays, to show what the wrapper costs.
void BM_IncoherentRaysBareEmbree(benchmark::State& state) {
  RTCScene scene = TheScene(uint32_t(state.range(0))).slot.QueryScene();
  const std::vector<Ray> rays = IncoherentRays(1 << 20);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rays[i++ & (rays.size() - 1)];
    RTCRayHit rh;
    rh.ray.org_x = float(r.origin.x); rh.ray.org_y = float(r.origin.y); rh.ray.org_z = float(r.origin.z);
    rh.ray.dir_x = float(r.direction.x); rh.ray.dir_y = float(r.direction.y); rh.ray.dir_z = float(r.direction.z);
    // An unbounded segment from the origin. geomID is preset to invalid, so a value left unchanged
    // after rtcIntersect1 means a miss.
    rh.ray.tnear = 0; rh.ray.tfar = std::numeric_limits<float>::infinity();
    rh.ray.mask = ~0u; rh.ray.flags = 0; rh.ray.time = 0;
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    RTCIntersectContext ctx;
    rtcInitIntersectContext(&ctx);
    rtcIntersect1(scene, &ctx, &rh);
    hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
  }
  state.counters["Mrays_per_s"] = benchmark::Counter(double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IncoherentRaysBareEmbree)->Arg(kTriangles)->Arg(kSmallTriangles)->MinTime(2.0);

// One walk-mode frame: the wall probe (its floor ray and seven rays) and the
// floor probe after the move: nine rays.
void BM_WalkFrameProbes(benchmark::State& state) {
  RTCScene scene = TheScene(uint32_t(state.range(0))).slot.QueryScene();
  std::mt19937 rng(5);
  // Builds 4096 start points at height 170, each with a horizontal move of length 20 in a random
  // heading, cycled by the & 4095 mask below.
  std::uniform_real_distribution<double> pos(-kExtent, kExtent), angle(0, 6.283185307);
  std::vector<std::pair<Vec3, Vec3>> frames(4096);
  for (auto& f : frames) {
    const double a = angle(rng);
    f = {{pos(rng), 170.0, pos(rng)}, {20 * std::sin(a), 0, 20 * std::cos(a)}};
  }
  RayTrace tracer;
  const WallProbeView view{1.0471975803375244, 1280, 170.0};
  size_t i = 0;
  for (auto _ : state) {
    const auto& f = frames[i++ & 4095];
    // DoNotOptimize keeps the probe results, so the calls cannot be dropped as unused.
    benchmark::DoNotOptimize(WallProbe(tracer, scene, f.first, f.second, 8.0, view));
    benchmark::DoNotOptimize(FloorProbe(tracer, scene, f.first, f.second));
  }
}
BENCHMARK(BM_WalkFrameProbes)->Arg(kTriangles)->Arg(kSmallTriangles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
