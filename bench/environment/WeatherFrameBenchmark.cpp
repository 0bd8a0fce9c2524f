// What rain and a thunderstorm cost a frame on the demo at 1280x720 with the
// software renderer, against a clear sky in the same run: the whole frame
// (scene, sky, and the weather drawn from the sky's late queue with the
// scene's camera, as the view's render-queue hook does), read back so that
// the drawing has finished. Also the CPU side of the weather alone (particle
// motion, discharges, quad building) per frame. Runs under its own Xvfb when
// there is no display.
#include <Ogre.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "BackgroundSetting.h"
#include "CloudLayerFactory.h"
#include "DemoBenchScene.h"
#include "EnvironmentUpdate.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SkyAdapter.h"
#include "SkyCameraMatrices.h"
#include "WeatherAdapter.h"
#include "atmosphere/Atmosphere.h"

using Clock = std::chrono::steady_clock;

namespace {
constexpr int kWidth = 1280, kHeight = 720;

// The view's sky hook without the view: BeginFrame after the early sky queue,
// EndFrame with the scene's camera after the late one.
class SkyHook : public Ogre::RenderQueueListener {
public:
    SkyHook(Welkin::Atmosphere& atmosphere, Ogre::Camera& camera, Ogre::Viewport& viewport)
        : atmosphere_(atmosphere), camera_(camera), viewport_(viewport) {}
    void renderQueueEnded(Ogre::uint8 group, const Ogre::String& invocation, bool&) override {
        if ((group != 5 && group != 95) || invocation == "SHADOWS") return;
        SkyCameraInput input;
        const Ogre::Vector3 p = camera_.getDerivedPosition(), d = camera_.getDerivedDirection();
        for (int i = 0; i < 3; ++i) input.position[i] = p[i], input.direction[i] = d[i];
        input.yaw = camera_.getDerivedOrientation().getYaw().valueRadians();
        input.fieldOfViewY = camera_.getFOVy().valueRadians();
        input.aspect = double(viewport_.getActualWidth()) / viewport_.getActualHeight();
        const SkyCameraMatrices m = MakeSkyCameraMatrices(input);
        atmosphere_.SetCameraMatrix(m.view.data());
        atmosphere_.SetProjectionMatrix(m.projection.data());
        if (group == 5) {
            atmosphere_.BeginFrame(true, false, 0.0);
            return;
        }
        const Ogre::Matrix4 view = camera_.getViewMatrix(true), projection = camera_.getProjectionMatrixWithRSDepth();
        double v[16], q[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) v[r * 4 + c] = view[r][c], q[r * 4 + c] = projection[r][c];
        atmosphere_.SetSceneCamera(v, q);
        atmosphere_.EndFrame(true, true);
    }

private:
    Welkin::Atmosphere& atmosphere_;
    Ogre::Camera& camera_;
    Ogre::Viewport& viewport_;
};

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene bench;
    if (chdir(TESSARINE_VIEWER_DIR) != 0) {
        std::cerr << "cannot enter " << TESSARINE_VIEWER_DIR << "\n";
        return 1;
    }
    if (!bench.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_weather_frame.log", kWidth, kHeight)) return 1;
    QxData& document = bench.document();
    Ogre::RenderWindow* window = bench.window();
    Ogre::Viewport* viewport = window->getViewport(0);
    viewport->setMaterialScheme("fixed");
    RenderingMan& manager = GetRenderingMan();
    Welkin::Atmosphere atmosphere;
    window->setActive(true);
    const int code = atmosphere.Initialize(0, "res/welkin", true, nullptr);
    if (code != 0) {
        std::cerr << "the sky did not start (error " << code << ")\n";
        return 1;
    }
    Welkin::Atmosphere::SetConfigOption("render-offscreen", "yes");
    SceneSettings& settings = document.settings();
    settings.backgroundSimulation = true;
    settings.renderingMode = 0;
    settings.timeScale = 0;
    ApplySceneLocation(atmosphere, settings);
    ApplySceneTime(atmosphere, settings);
    SkyHook hook(atmosphere, *document.camera(), *viewport);
    document.sceneManager()->addRenderQueueListener(&hook);
    CloudLayerFactory factory;
    std::vector<unsigned char> pixel(4);
    const auto frame = [&] {
        UpdateSceneEnvironment(document, &atmosphere, manager.shaderLevel);
        manager.RenderView("MainViewport", false);
        // Reading a pixel back waits for the software renderer to finish.
        Ogre::PixelBox box(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel.data());
        window->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), box, Ogre::RenderTarget::FB_AUTO);
    };
    const auto weather = [&](const std::string& type) {
        settings.backgroundSimulationType = type;
        ApplyWeather(atmosphere, FindBackgroundSetting(settings.backgroundSettings, type), factory);
        for (int i = 0; i < 5; ++i) frame();
    };
    const std::vector<std::string> types = {"ClearSky", "Rain", "Storm", "Snow"};
    std::vector<std::vector<double>> ms(types.size());
    // Rounds alternate the types, so that a slower moment of the machine
    // weighs on each alike.
    for (int round = 0; round < 6; ++round) {
        for (std::size_t t = 0; t < types.size(); ++t) {
            weather(types[t]);
            const auto start = Clock::now();
            for (int i = 0; i < 10; ++i) frame();
            ms[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 10);
        }
    }
    const double clear = Median(ms[0]);
    std::cout << "frame at " << kWidth << "x" << kHeight << " on the demo, medians of 6 rounds of 10 frames:\n";
    for (std::size_t t = 0; t < types.size(); ++t)
        std::cout << "  " << types[t] << ": " << Median(ms[t]) << " ms (" << Median(ms[t]) / clear << " x ClearSky)"
                  << (types[t] == "Storm" ? "  goal <= 2x" : "") << "\n";

    // The weather's CPU side alone: EndFrame without drawing anything else.
    weather("Storm");
    std::vector<double> cpu;
    for (int r = 0; r < 15; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) atmosphere.EndFrame(false, false);
        cpu.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / 20);
    }
    std::cout << "Storm weather update without drawing (particles moved, discharges): " << Median(cpu)
              << " us per frame\n";
    document.sceneManager()->removeRenderQueueListener(&hook);
    return Median(ms[2]) <= 2.0 * clear ? 0 : 2;
}
