// What each weather type costs the demo's frame at 1280x720 on the software GL
// of the test machines: the house rendered by the rendering manager with the
// simulated sky hooked into its sky queues as the view does (sky before the
// scene; clouds, precipitation and lightning after it, the clouds through
// their offscreen image as the viewer asks, the rest with the scene's camera),
// the weather made by the viewer's own adapter and the scene's environment
// (light, precipitation fog) updated each frame. "ClearSky" is the floor,
// measured in the same run. Also the CPU side of the storm alone (particle
// motion, discharges, cloud update and sorting) per frame. Runs under its own
// Xvfb without a display.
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
#include "SkyDrawGate.h"
#include "WeatherAdapter.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/CloudShadows.h"

using Clock = std::chrono::steady_clock;

namespace {
constexpr int kWidth = 1280, kHeight = 720;

// Begins the sky after the early sky queue and ends it after the late one,
// handing the scene's camera over for what is drawn in the scene's depth.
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
        if (group == kEarlySkyQueue) {
            atmosphere.BeginFrame(true, false, 0.0);
            return;
        }
        const Ogre::Matrix4 view = camera.getViewMatrix(true), projection = camera.getProjectionMatrixWithRSDepth();
        double v[16], q[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) v[r * 4 + c] = view[r][c], q[r * 4 + c] = projection[r][c];
        atmosphere.SetSceneCamera(v, q);
        atmosphere.EndFrame(true, true);
    }

private:
    Welkin::Atmosphere& atmosphere;
    Ogre::Camera& camera;
    Ogre::Viewport& viewport;
};

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double MedianMilliseconds(int rounds, const std::function<void()>& work) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}
}  // namespace

int main(int argc, char** argv) {
    // "--switch": only the weather switch figures. Weather types named on the
    // command line: only those in the frame figures, else all of them.
    bool switchOnly = false;
    std::vector<std::string> types;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--switch")
            switchOnly = true;
        else
            types.emplace_back(argv[i]);
    }
    if (types.empty()) types = {"Fine1", "Fine2", "Cloudy1", "Cloudy2", "Rain", "Snow", "Storm"};
    DemoBenchScene bench;
    if (chdir(TESSARINE_VIEWER_DIR) != 0) {
        std::cerr << "cannot enter " << TESSARINE_VIEWER_DIR << "\n";
        return 1;
    }
    if (!bench.Open(std::string(TESSARINE_BINARY_DIR) + "/bench_weather_frame.log", kWidth, kHeight)) return 1;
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
    settings.renderingMode = 0;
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
    const auto frame = [&] {
        UpdateSceneEnvironment(document, &atmosphere, manager.shaderLevel);
        manager.RenderView("MainViewport", false);
    };
    const auto weather = [&](const char* type) {
        settings.backgroundSimulationType = type;
        ApplyWeather(atmosphere, FindBackgroundSetting(settings.backgroundSettings, type), factory);
        // The weather settled: every cloud grown now (the switch's own figures
        // below measure the preparation spread over frames).
        atmosphere.FinishCloudPreparation();
        for (int i = 0; i < 4; ++i) frame();  // lights every cloud
    };
    const auto frames = [&] {
        return MedianMilliseconds(7, [&] {
            frame();
            // The frame is done when its pixels are: read one back.
            unsigned char pixel[4];
            Ogre::PixelBox one(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
            window->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), one, Ogre::RenderTarget::FB_AUTO);
        });
    };
    // Each type alternates with the clear sky in rounds, so that a machine
    // whose load drifts meanwhile weighs on both alike; the ratio is the
    // median of the rounds' ratios.
    std::cout << "frame at " << kWidth << "x" << kHeight << " on the demo, 5 rounds against ClearSky\n";
    std::cout << "weather type   ms per frame   ClearSky ms   ratio (median of rounds)   clouds drawn   cumulus runs"
                 "   whole cloud-shadow map (particles, ms)\n";
    for (const std::string& name : types) {
        if (switchOnly) break;
        const char* type = name.c_str();
        std::vector<double> ratios;
        double typeMs = 0.0, clearMs = 0.0;
        int clouds = 0, runs = 0;
        for (int round = 0; round < 5; ++round) {
            weather("ClearSky");
            const double clear = frames();
            weather(type);
            const double ms = frames();
            clouds = atmosphere.GetCloudDrawer() ? atmosphere.GetCloudDrawer()->DrawnCloudsThisFrame() : 0;
            runs = atmosphere.GetCloudDrawer() ? atmosphere.GetCloudDrawer()->CumulusRunsThisFrame() : 0;
            ratios.push_back(ms / clear);
            typeMs += ms / 5.0, clearMs += clear / 5.0;
        }
        // The cloud shadows made whole in one go, as after a change of weather.
        std::vector<const Welkin::CloudLayer*> layers;
        for (const auto& entry : atmosphere.GetConditions().GetCloudLayers()) layers.push_back(entry.second.get());
        Welkin::CloudShadows whole;
        whole.SetParticleBudget(0);
        const auto shadowStart = Clock::now();
        // A sun 50 degrees high (the frames' own sun stands low in the morning).
        whole.Update(layers, Welkin::Vector3(0.5, 0.766, 0.4).Normalized());
        const double shadowMs = std::chrono::duration<double, std::milli>(Clock::now() - shadowStart).count();
        std::cout << type << "   " << typeMs << "   " << clearMs << "   " << Median(ratios) << "   " << clouds
                  << "   " << runs << "   " << whole.GetLastSplatted() << ", " << shadowMs
                  << (name == "Cloudy1" ? "   goal <= 1.5x" : name == "Storm" ? "   goal <= 2x" : "") << std::endl;
    }
    // The last weather's frame (nothing drawn yet with "--switch").
    if (!switchOnly) window->writeContentsToFile(std::string(TESSARINE_BINARY_DIR) + "/weather-frame-storm.png");

    // A switch of weather as the background panel makes it: the switch itself
    // (what the panel's event costs), then frames until every cloud of the new
    // weather is grown, lit and shown. The longest of these is the stall a
    // user sees; the floor is a ClearSky frame of the same run.
    // "at once" grows every cloud inside the switch, as seeding did before it
    // was spread over frames: the same run's floor for the spread switch.
    // Each weather once first, so that no round pays the process's first
    // shader compilations and texture loads.
    weather("Cloudy1");
    weather("Storm");
    std::cout << "switch from ClearSky   switch ms   longest of 25+ frames ms   ClearSky frame ms   ms until ready   frames until ready"
              << std::endl;
    for (const char* type : {"Cloudy1", "Storm", "Cloudy1 at once", "Storm at once"}) {
        const std::string name = type;
        const bool atOnce = name.find("at once") != std::string::npos;
        type = name.substr(0, name.find(' ')) == "Storm" ? "Storm" : "Cloudy1";
        std::vector<double> switches, longest, ready, counts;
        double clearFrame = 0.0;
        for (int round = 0; round < 3; ++round) {
            weather("ClearSky");
            clearFrame += frames() / 3.0;
            const auto start = Clock::now();
            settings.backgroundSimulationType = type;
            ApplyWeather(atmosphere, FindBackgroundSetting(settings.backgroundSettings, type), factory);
            if (atOnce) atmosphere.FinishCloudPreparation();
            switches.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // The longest frame over at least 25 frames either way: the first
            // frames after clouds show also draw them whole until their
            // imposters are made (one a frame).
            double most = 0.0, untilReady = 0.0;
            int count = 0, readyCount = 0;
            while (count < 2000) {
                const auto frameStart = Clock::now();
                frame();
                unsigned char pixel[4];
                Ogre::PixelBox one(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
                window->copyContentsToMemory(Ogre::Box(0, 0, 1, 1), one, Ogre::RenderTarget::FB_AUTO);
                most = std::max(most, std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
                ++count;
                if (readyCount == 0 && atmosphere.CloudsReady()) {
                    readyCount = count;
                    untilReady = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                }
                if (readyCount > 0 && count >= 25) break;
            }
            ready.push_back(untilReady);
            longest.push_back(most);
            counts.push_back(readyCount);
        }
        std::cout << name << "   " << Median(switches) << "   " << Median(longest) << "   " << clearFrame << "   "
                  << Median(ready) << "   " << Median(counts) << std::endl;
    }

    // The storm's CPU side alone: EndFrame without drawing anything.
    std::vector<double> cpu;
    for (int r = 0; r < 15; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) atmosphere.EndFrame(false, false);
        cpu.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / 20);
    }
    std::cout << "Storm update without drawing (particles moved, discharges, clouds updated and sorted): "
              << Median(cpu) << " us per frame" << std::endl;
    document.sceneManager()->removeRenderQueueListener(&hooks);
    ClearWeather(atmosphere);
    return 0;
}
