// What screen-space ambient occlusion costs per frame on the demo at
// 1280x720: the still frame with shadows on and the occlusion compositor
// enabled, against the same frame with the compositor disabled (the floor:
// the scene as the engine draws it without the effect). Frames are
// alternated in rounds so that both sides see the same machine load. Runs
// under its own Xvfb when there is no display.
#include <Ogre.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorManager.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <vector>

#include "DemoBenchScene.h"
#include "QxData.h"
#include "RenderingMan.h"

using Clock = std::chrono::steady_clock;

namespace {
double Ms(const std::function<void()>& frame) {
    const auto start = Clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene scene;
    if (!scene.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_ssao_frames.log", 1280, 720)) return 1;
    RenderingMan& manager = GetRenderingMan();
    Ogre::Viewport* viewport = manager.FindViewport("MainViewport");
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    if (!compositors.hasCompositorChain(viewport) || !compositors.getCompositorChain(viewport)->getCompositor("ssao")) {
        std::cerr << "the viewport has no occlusion compositor\n";
        return 1;
    }
    scene.document().settings().renderingMode = 0;
    manager.cameraMoving = false;
    const auto render = [&](bool occlusion) {
        if (occlusion) manager.effectFlags |= RenderingMan::kAmbientOcclusion;
        else manager.effectFlags &= ~RenderingMan::kAmbientOcclusion;
        manager.RenderView("MainViewport", false);
    };
    for (int i = 0; i < 4; ++i) render(i % 2 == 0);  // compile every program once

    constexpr int kRounds = 15;
    std::vector<double> with, without;
    for (int round = 0; round < kRounds; ++round) {
        render(true);  // the switch itself is not timed
        with.push_back(Ms([&] { render(true); }));
        render(false);
        without.push_back(Ms([&] { render(false); }));
    }
    const double on = Median(with), off = Median(without);
    std::cout << "demo at 1280x720, still frame with shadows, median of " << kRounds << " rounds\n"
              << "without ambient occlusion:  " << off << " ms\n"
              << "with ambient occlusion:     " << on << " ms  (+" << on - off << " ms, ratio " << on / off << ")\n";
    render(true);
    render(true);
    const std::string picture = std::string(TESSARINE_BINARY_DIR) + "/bench_ssao_frames.png";
    scene.window()->writeContentsToFile(picture);
    std::cout << "frame with ambient occlusion: " << picture << "\n";
    manager.Reset();
    return 0;
}
