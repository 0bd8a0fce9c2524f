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
    std::cout << "weather type   ms per frame   ratio to ClearSky   clouds drawn\n";
    double clear = 0.0;
    for (const char* type : {"ClearSky", "Fine1", "Fine2", "Cloudy1", "Cloudy2", "Rain", "Snow", "Storm"}) {
        ApplyWeather(atmosphere, FindBackgroundSetting(MakeDefaultBackgroundSettings(), type), factory);
        for (int i = 0; i < 5; ++i) manager.RenderView("MainViewport", false);
        const double ms = MedianMilliseconds(15, [&] {
            manager.RenderView("MainViewport", false);
            // The frame is done when its pixels are: read one back.
            Ogre::PixelBox one(1, 1, 1, Ogre::PF_BYTE_RGBA, new unsigned char[4]);
            window->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), one, Ogre::RenderTarget::FB_AUTO);
            delete[] static_cast<unsigned char*>(one.data);
        });
        if (clear == 0.0) clear = ms;
        const Welkin::CloudDrawer* drawer = atmosphere.GetCloudDrawer();
        std::cout << type << "   " << ms << "   " << ms / clear << "   "
                  << (drawer ? drawer->DrawnCloudsThisFrame() : 0) << "\n";
    }
    window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/weather-frame-storm.png");
    document.sceneManager()->removeRenderQueueListener(&hooks);
    ClearWeather(atmosphere);
    return 0;
}
