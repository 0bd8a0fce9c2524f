// Laying the winter snow cover on the demo: the time the season switch
// spends on it and the number of billboards, against the floor of the same
// downward rays cast through the collision tree alone (no billboards). Runs
// under its own Xvfb when there is no display.
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include "DemoBenchScene.h"
#include "QxData.h"
#include "RayTrace.h"
#include "RenderingMan.h"
#include "SeasonRecipe.h"

using Clock = std::chrono::steady_clock;

namespace {
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene scene;
    if (!scene.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_snow_cover.log", 1280, 720)) return 1;
    QxData& document = scene.document();
    RenderingMan& manager = GetRenderingMan();
    const Ogre::AxisAlignedBox bounds = document.sceneBounds();
    const RTCScene tree = document.CurrentSet()->collision.QueryScene();
    if (!tree) {
        std::cerr << "the demo has no collision tree\n";
        return 1;
    }
    constexpr int kRounds = 7;
    std::vector<double> lay, floor;
    std::size_t hits = 0;
    for (int round = 0; round < kRounds; ++round) {
        // "Winter - no snow" first, so that the timed switch lays only the cover.
        manager.ApplySeason(7, document);
        manager.ApplySeason(6, document);
        lay.push_back(manager.snowCoverSeconds * 1000);

        const auto start = Clock::now();
        const Ogre::Vector3 low = bounds.getMinimum(), high = bounds.getMaximum();
        const SnowGrid grid = PlanSnowGrid(low.x, high.x, low.z, high.z);
        RayTrace rays;
        hits = 0;
        for (std::size_t i = 0; i < grid.columns; ++i)
            for (std::size_t k = 0; k < grid.rows; ++k) {
                float t = 0;
                hits += rays.Intersect(Vec3{0, -1, 0},
                                       Vec3{low.x + float(i) * grid.spacing, high.y, low.z + float(k) * grid.spacing},
                                       tree, &t);
            }
        floor.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const Ogre::Vector3 size = bounds.getSize();
    const SnowGrid grid = PlanSnowGrid(bounds.getMinimum().x, bounds.getMaximum().x, bounds.getMinimum().z,
                                       bounds.getMaximum().z);
    const double laid = Median(lay), rays = Median(floor);
    std::cout << "demo scene box " << size.x << " x " << size.y << " x " << size.z << ", grid " << grid.columns << " x "
              << grid.rows << " = " << grid.columns * grid.rows << " rays\n"
              << "snow billboards: " << manager.fallenObjects << " in "
              << (manager.fallenObjects + kSnowBillboardsPerSet - 1) / kSnowBillboardsPerSet << " sets (rays that hit: "
              << hits << ")\n"
              << "laying the snow cover: " << laid << " ms (median of " << kRounds << ")\n"
              << "the same rays alone:   " << rays << " ms  ratio " << laid / rays << "\n";
    // Frames: the first after the switch builds the billboards' buffers.
    const auto frameMs = [&] {
        const auto start = Clock::now();
        manager.RenderView("MainViewport", false);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    manager.ApplySeason(7, document);
    for (int i = 0; i < 4; ++i) frameMs();  // programs compiled, shadow maps drawn
    std::vector<double> bare, snowy;
    for (int i = 0; i < 5; ++i) bare.push_back(frameMs());
    manager.ApplySeason(6, document);
    const double first = frameMs();
    for (int i = 0; i < 5; ++i) snowy.push_back(frameMs());
    std::cout << "frame without snow:    " << Median(bare) << " ms\n"
              << "first frame with snow: " << first << " ms\n"
              << "frame with snow:       " << Median(snowy) << " ms  ratio " << Median(snowy) / Median(bare) << "\n";
    manager.Reset();
    return 0;
}
