// What each weather type costs the demo's frame at 1280x720 on the software GL
// of the test machines: the house rendered by the rendering manager with the
// simulated sky hooked into its sky queues as the view does (sky before the
// scene, clouds after it, drawn through their offscreen image as the viewer
// asks), the weather made by the viewer's own adapter. "ClearSky" is the
// floor, measured in the same run. Runs under its own Xvfb without a display.
#include <Ogre.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <vector>

#include "BackgroundSetting.h"
#include "CloudLayerFactory.h"
#include "DemoBenchScene.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "SkyAdapter.h"
#include "SkyCameraMatrices.h"
#include "SkyDrawGate.h"
#include "WeatherAdapter.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudDrawer.h"

using Clock = std::chrono::steady_clock;

namespace {
// Begins the sky after the early sky queue and ends it after the late one.
class SkyHooks : public Ogre::RenderQueueListener {
public:
    SkyHooks(Welkin::Atmosphere& a, Ogre::Camera& c, Ogre::Viewport& v) : atmosphere(a), camera(c), viewport(v) {}
    void renderQueueEnded(Ogre::uint8 group, const Ogre::String& invocation, bool&) override {
        if ((group != kEarlySkyQueue && group != kLateSkyQueue) || invocation == "SHADOWS") return;
        SkyCameraInput input;
        const Ogre::Vector3 p = camera.getDerivedPosition(), d = camera.getDerivedDirection();
        for (int i = 0; i < 3; ++i) input.position[i] = p[i], input.direction[i] = d[i];
        input.yaw = camera.getDerivedOrientation().getYaw().valueRadians();
        input.fieldOfViewY = camera.getFOVy().valueRadians();
        input.aspect = double(viewport.getActualWidth()) / viewport.getActualHeight();
        const SkyCameraMatrices m = MakeSkyCameraMatrices(input);
        atmosphere.SetCameraMatrix(m.view.data());
        atmosphere.SetProjectionMatrix(m.projection.data());
        if (group == kEarlySkyQueue)
            atmosphere.BeginFrame(true, false, 0.0);
        else
            atmosphere.EndFrame(true, true);
    }

private:
    Welkin::Atmosphere& atmosphere;
    Ogre::Camera& camera;
    Ogre::Viewport& viewport;
};

double MedianMilliseconds(int rounds, const std::function<void()>& work) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main() {
    DemoBenchScene bench;
    if (chdir(TESSARINE_VIEWER_DIR) != 0) {
        std::cerr << "cannot enter " << TESSARINE_VIEWER_DIR << "\n";
        return 1;
    }
    if (!bench.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_weather_frame.log", 1280, 720)) return 1;
    QxData& document = bench.document();
    Ogre::RenderWindow* window = bench.window();
    RenderingMan& manager = GetRenderingMan();
    Ogre::Viewport* viewport = window->getViewport(0);
    viewport->setMaterialScheme("fixed");
    window->setActive(true);
    Welkin::Atmosphere atmosphere;
    const int code = atmosphere.Initialize(0, "res/welkin", true, nullptr);
    if (code != 0) {
        std::cerr << "the sky did not start (error " << code << ")\n";
        return 1;
    }
    Welkin::Atmosphere::SetConfigOption("render-offscreen", "yes");  // as the viewer does
    SceneSettings& settings = document.settings();
    settings.backgroundSimulation = true;
    settings.timeScale = 0;
    settings.time = 2455013.625;  // 2009-07-01, a little after noon in Japan
    ApplySceneLocation(atmosphere, settings);
    ApplySceneTime(atmosphere, settings);
    Ogre::Camera& camera = *document.camera();
    // The house in front, the sky above it.
    camera.getParentSceneNode()->pitch(Ogre::Degree(15));
    SkyHooks hooks(atmosphere, camera, *viewport);
    document.sceneManager()->addRenderQueueListener(&hooks);
    CloudLayerFactory factory;
    const auto weather = [&](const char* type) {
        ApplyWeather(atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), type), factory);
        for (int i = 0; i < 4; ++i) manager.RenderView("MainViewport", false);  // lights every cloud
    };
    const auto frames = [&] {
        return MedianMilliseconds(7, [&] {
            manager.RenderView("MainViewport", false);
            // The frame is done when its pixels are: read one back.
            unsigned char pixel[4];
            Ogre::PixelBox one(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
            window->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), one, Ogre::RenderTarget::FB_AUTO);
        });
    };
    // Each type alternates with the clear sky in rounds, so that a machine
    // whose load drifts meanwhile weighs on both alike; the ratio is the
    // median of the rounds' ratios.
    std::cout << "weather type   ms per frame   ClearSky ms   ratio (median of rounds)   clouds drawn\n";
    for (const char* type : {"Fine1", "Fine2", "Cloudy1", "Cloudy2", "Rain", "Snow", "Storm"}) {
        std::vector<double> ratios;
        double typeMs = 0.0, clearMs = 0.0;
        int clouds = 0;
        for (int round = 0; round < 5; ++round) {
            weather("ClearSky");
            const double clear = frames();
            weather(type);
            const double ms = frames();
            clouds = atmosphere.GetCloudDrawer() ? atmosphere.GetCloudDrawer()->DrawnCloudsThisFrame() : 0;
            ratios.push_back(ms / clear);
            typeMs += ms / 5.0, clearMs += clear / 5.0;
        }
        std::nth_element(ratios.begin(), ratios.begin() + 2, ratios.end());
        std::cout << type << "   " << typeMs << "   " << clearMs << "   " << ratios[2] << "   " << clouds << std::endl;
    }
    window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/weather-frame-storm.png");
    document.sceneManager()->removeRenderQueueListener(&hooks);
    ClearWeather(atmosphere);
    return 0;
}
