// What cached shadows cost per frame on the demo at 1280x720: the still
// frame with shadows on (sun and camera still, so the sun's map is reused)
// against the same frame with shadows off; the first frame after every map
// was made dirty (drawn and blurred again); and a moving frame in "On When
// Stop" against a moving frame with shadows off. Frames are alternated in
// rounds so that both sides of each ratio see the same machine load. Runs
// under its own Xvfb when there is no display.
//
// BENCH_DAY: by day only the sun shines (the lamps are off, as the clock's
// update leaves them); otherwise every lamp is on beside the sun.
// BENCH_CPU_TIME: frames are timed by the processor time of the whole
// process (the software rasteriser's threads included) instead of the wall
// clock, which keeps the ratios from following other programs' load.
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

#include "DemoBenchScene.h"
#include "QxData.h"
#include "RenderingMan.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
double NowMs() {
    static const bool cpuTime = std::getenv("BENCH_CPU_TIME") != nullptr;
    if (cpuTime) {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Median of `rounds` timings of `frame`.
double MedianMs(int rounds, const std::function<void()>& frame) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = NowMs();
        frame();
        times.push_back(NowMs() - start);
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene scene;
    if (!scene.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_shadow_frames.log", 1280, 720)) return 1;
    QxData& document = scene.document();
    Ogre::RenderWindow* window = scene.window();
    RenderingMan& manager = GetRenderingMan();
    int& mode = document.settings().renderingMode;
    // Ambient occlusion comes and goes with the shadow modes too; its cost
    // is measured on a line of its own, the shadow figures without it.
    const std::uint32_t withOcclusion = manager.effectFlags;
    const std::uint32_t shadowsOnly = withOcclusion & ~RenderingMan::kAmbientOcclusion;
    manager.effectFlags = shadowsOnly;
    const bool day = std::getenv("BENCH_DAY") != nullptr;
    if (day) {
        for (auto& light : document.sceneManager()->getMovableObjects("Light"))
            if (light.first != "MainLight") light.second->setVisible(false);
    }
    const auto render = [&](int shadowMode, bool moving) {
        mode = shadowMode;
        manager.cameraMoving = moving;
        manager.RenderView("MainViewport", false);
    };
    Ogre::SceneNode* camera = document.camera()->getParentSceneNode();
    float step = 0.01f;
    const auto move = [&] {
        camera->translate(step, 0, 0);
        step = -step;
    };
    for (int i = 0; i < 5; ++i) render(0, false);  // compile every program once

    constexpr int kRounds = 15;
    double on, off, first, movingStop, movingOff, occluded;
    unsigned stillMapRenders = 0;
    std::vector<double> onTimes, offTimes, firstTimes, stopTimes, movingOffTimes, occludedTimes;
    for (int round = 0; round < kRounds; ++round) {
        render(0, false);  // settle: the sun's map matches this pose
        const unsigned before = manager.shadowMapRenders();
        onTimes.push_back(MedianMs(3, [&] { render(0, false); }));
        stillMapRenders += manager.shadowMapRenders() - before;
        offTimes.push_back(MedianMs(3, [&] { render(3, false); }));
        manager.effectFlags = withOcclusion;
        render(0, false);  // the compositor comes on with the mode
        occludedTimes.push_back(MedianMs(3, [&] { render(0, false); }));
        manager.effectFlags = shadowsOnly;
        render(3, false);
        firstTimes.push_back(MedianMs(1, [&] {
            manager.InvalidateShadowMaps();
            mode = 0;
            manager.cameraMoving = false;
            manager.RenderView("MainViewport", true);
        }));
        render(1, true);  // the first moving frame still has shadows
        stopTimes.push_back(MedianMs(3, [&] {
            move();
            render(mode == 2 ? 2 : 1, true);
        }));
        movingOffTimes.push_back(MedianMs(3, [&] {
            move();
            render(3, true);
        }));
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    on = median(onTimes);
    off = median(offTimes);
    first = median(firstTimes);
    movingStop = median(stopTimes);
    movingOff = median(movingOffTimes);
    occluded = median(occludedTimes);
    std::cout << (day ? "by day (sun only), " : "by night (sun and every lamp), ") << "demo at 1280x720, " << window->getStatistics().triangleCount << " triangles, "
              << window->getStatistics().batchCount << " batches, "
              << manager.shadowLayout().textureSizes.size() << " shadow textures\n"
              << "still frame, shadows off:            " << off << " ms\n"
              << "still frame, shadows on (cached):    " << on << " ms  ratio " << on / off << " (goal <= 1.15)\n"
              << "  shadow maps drawn in " << kRounds * 3 << " still frames: " << stillMapRenders << "\n"
              << "still frame, shadows on + occlusion: " << occluded << " ms  ratio " << occluded / off << "\n"
              << "first frame after a light change:    " << first << " ms  ratio " << first / off << "\n"
              << "moving frame, shadows off:           " << movingOff << " ms\n"
              << "moving frame, On When Stop:          " << movingStop << " ms  ratio " << movingStop / movingOff
              << " (goal <= 1.05)\n";
    // The still frame with shadows, to look at.
    render(0, false);
    render(0, false);
    const std::string picture = std::string(TESSARINE_BINARY_DIR) + "/bench_shadow_frames.png";
    window->writeContentsToFile(picture);
    std::cout << "frame with shadows: " << picture << "\n";
    manager.Reset();
    return 0;
}
