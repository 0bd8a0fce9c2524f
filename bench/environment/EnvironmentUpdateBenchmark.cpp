// What the environment costs the CPU per frame on the demo with the scene
// clock running at 3600: clock, sky time, environment update and the sky's
// BeginFrame/EndFrame through the real back-end, against the floor of the
// same engine calls the update ends in (one light placed and coloured, the
// ambient set). Then the shadow maps drawn: frames where nothing moved must
// draw none; with the clock running the sun's map follows the sun. Runs under
// its own Xvfb when there is no display.
#include <Ogre.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>


// The sun light is placed on the light itself, as the environment update does.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "EnvironmentUpdate.h"
#include "DemoBenchScene.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SkyAdapter.h"
#include "atmosphere/Atmosphere.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// Median microseconds per call over `rounds` batches of `batch` calls.
double MedianMicroseconds(int rounds, int batch, const std::function<void()>& work) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) work();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / batch);
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene bench;
    // The sky loads its back-end module from the working directory.
    if (chdir(TESSARINE_VIEWER_DIR) != 0) {
        std::cerr << "cannot enter " << TESSARINE_VIEWER_DIR << "\n";
        return 1;
    }
    if (!bench.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_environment_update.log", 640, 360)) return 1;
    QxData& document = bench.document();
    Ogre::RenderWindow* window = bench.window();
    RenderingMan& manager = GetRenderingMan();
    window->getViewport(0)->setMaterialScheme("fixed");
    Welkin::Atmosphere atmosphere;
    window->setActive(true);
    const int code = atmosphere.Initialize(0, "res/welkin", true, nullptr);
    if (code != 0) {
        std::cerr << "the sky did not start (error " << code << ")\n";
        return 1;
    }
    SceneSettings& settings = document.settings();
    settings.backgroundSimulation = true;
    settings.renderingMode = 0;
    settings.timeScale = 3600;
    ApplySceneLocation(atmosphere, settings);
    ApplySceneTime(atmosphere, settings);
    const unsigned shaderLevel = manager.shaderLevel;
    constexpr double kFrameSeconds = 1.0 / 60;

    const auto environment = [&] {
        if (AdvanceSceneClock(settings, kFrameSeconds)) ApplySceneTime(atmosphere, settings);
        UpdateSceneEnvironment(document, &atmosphere, shaderLevel);
    };
    const auto sky = [&] {
        atmosphere.BeginFrame(true, false, 0.0);
        atmosphere.EndFrame(true, true);
    };
    // The sky's own work without its drawing: the moment's sun, moon, stars
    // and sky colours.
    const auto skyWithoutDrawing = [&] {
        atmosphere.BeginFrame(false, false, 0.0);
        atmosphere.EndFrame(false, false);
    };
    // The floor: the engine calls one moved sun ends in.
    Ogre::SceneManager& scene = *document.sceneManager();
    Ogre::Light* sun = scene.getLight("MainLight");
    float angle = 0;
    const auto floor = [&] {
        angle += 0.001f;
        const Ogre::Vector3 direction(std::sin(angle), -1, std::cos(angle));
        sun->setDiffuseColour(Ogre::ColourValue(1, 0.9f, 0.8f));
        sun->setSpecularColour(Ogre::ColourValue(1, 0.9f, 0.8f));
        sun->setDirection(direction);
        sun->setPosition(-direction * 100);
        scene.setAmbientLight(Ogre::ColourValue(0.4f, 0.4f, 0.4f));
    };
    for (int i = 0; i < 20; ++i) {
        environment();
        sky();
        manager.RenderView("MainViewport", false);
    }

    const double floorUs = MedianMicroseconds(15, 200, floor);
    const double environmentUs = MedianMicroseconds(15, 200, environment);
    const double frameUs = MedianMicroseconds(15, 20, [&] {
        environment();
        sky();
    });
    const double cpuUs = MedianMicroseconds(15, 20, [&] {
        environment();
        skyWithoutDrawing();
    });
    // The same with the clock stopped: what the sky costs when its moment
    // does not change.
    settings.timeScale = 0;
    const double stillUs = MedianMicroseconds(15, 20, [&] {
        environment();
        skyWithoutDrawing();
    });
    settings.timeScale = 3600;
    std::cout << "environment update with the clock at 3600: " << environmentUs << " us per frame (floor, the bare "
              << "engine calls: " << floorUs << " us, ratio " << environmentUs / floorUs << ")\n"
              << "environment update + sky BeginFrame/EndFrame (CPU, back-end on this GL): " << frameUs
              << " us per frame\n"
              << "environment update + sky frame without its drawing (the CPU side): " << cpuUs
              << " us per frame (goal <= 500 us); with the clock stopped " << stillUs << " us\n";

    // Shadow maps: still frames draw none, a running clock redraws the sun's.
    // The view's frame: clock, environment, then the render, in which the sky
    // takes the moment (here called beside it: no render-queue hook is set).
    const auto frame = [&] {
        environment();
        skyWithoutDrawing();
        manager.RenderView("MainViewport", false);
    };
    settings.timeScale = 0;
    for (int i = 0; i < 3; ++i) frame();
    unsigned before = manager.shadowMapRenders();
    for (int i = 0; i < 30; ++i) frame();
    const unsigned still = manager.shadowMapRenders() - before;
    settings.timeScale = 3600;
    before = manager.shadowMapRenders();
    for (int i = 0; i < 30; ++i) frame();
    const unsigned running = manager.shadowMapRenders() - before;
    std::cout << "shadow maps drawn in 30 still frames: " << still << " (goal 0); in 30 frames with the clock at 3600: "
              << running << "\n";
    return still == 0 ? 0 : 2;
}
