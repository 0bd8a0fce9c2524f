// The environment in the real frame on the demo: the sun light follows the
// simulated sky through the day, the lamps come on at night, the clock moves
// the sun, and with a sky box the program's own sun lights the house. The
// program folder holds the sky's back-end module, so the sky really runs.
#include <Ogre.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include "BackgroundSettingsPanel.h"
#include "EmbeddedView.h"
#include "IQxView.h"
#include "JulianDay.h"
#include "MainFrame.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"
#include "OpenFrameTest.h"
#include "WxToolkitEnvironment.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/Rain.h"
#include "atmosphere/Snow.h"
#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/CumulonimbusCloudLayer.h"
#include "atmosphere/Lightning.h"
#include "atmosphere/CreateCloudLayer.h"
#include "atmosphere/CumulusMediocrisCloud.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/Thunderstorm.h"

wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

constexpr const char* kMainViewport = "MainViewport";

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new QxApp; }, [] { return ProgramDirectory(); }, "environment_frame_tests"));

// What one frame showed: the sun light, the ambient light, a lamp and the sky.
struct Look {
    Ogre::ColourValue sun, ambient;
    Ogre::Vector3 sunDirection;
    bool lampVisible = false;
    double sky = 0;  // mean brightness (0 to 765) of the top tenth of the view
};

class EnvironmentFrameTest : public OpenFrameTest {
protected:
    void SetUp() override {
        OpenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        Settings().timeScale = 0;
        Settings().renderingMode = 0;
        Settings().autoLightSwitching = true;
    }

    SceneSettings& Settings() { return frame_->document()->settings(); }

    SceneLight& Light(const std::string& name) {
        for (SceneLight& light : frame_->document()->CurrentSet()->lights)
            if (light.name == name) return light;
        throw std::runtime_error("no light " + name);
    }

    // Frames as the idle loop runs them: navigation, clock, environment, render.
    void Frames(int count) {
        frame_->renderingPaused = false;
        for (int i = 0; i < count; ++i) frame_->view()->RenderFrame();
        frame_->renderingPaused = true;
    }

    void SetLocalTime(double hour) {
        Settings().time = CalendarToJulianDay(2009, 7, 1, hour, Settings().observerLongitude);
        frame_->view()->PushDateTime();
    }

    Look Shoot(const std::string& picture) {
        Frames(3);
        Look look;
        const SceneLight& sun = Light("MainLight");
        look.sun = sun.engineLights.front()->getDiffuseColour();
        look.sunDirection = Ogre::Vector3(sun.direction.x, sun.direction.y, sun.direction.z);
        look.ambient = frame_->document()->sceneManager()->getAmbientLight();
        look.lampVisible = Light("Desk lamp").engineLights.front()->isVisible();
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        unsigned width = 0, height = 0;
        const std::vector<int> brightness = ViewBrightness(width, height);
        // The window's rows come top row first.
        double sum = 0;
        long count = 0;
        for (unsigned y = 0; y < height / 10; ++y)
            for (unsigned x = 0; x < width; ++x, ++count) sum += brightness[std::size_t(y) * width + x];
        look.sky = count ? sum / count : 0;
        target->writeContentsToFile(ProgramDirectory() + picture);
        return look;
    }

};

// The engine objects a background switch could leave behind.
struct EngineObjects {
    std::size_t nodes = 0, movables = 0, materials = 0, textures = 0, layers = 0, winds = 0;
    bool operator==(const EngineObjects& o) const {
        return nodes == o.nodes && movables == o.movables && materials == o.materials && textures == o.textures &&
               layers == o.layers && winds == o.winds;
    }
};

std::size_t CountNodes(Ogre::Node* node) {
    std::size_t count = 1;
    for (Ogre::Node* child : node->getChildren()) count += CountNodes(child);
    return count;
}

EngineObjects CountEngineObjects(Ogre::SceneManager& scene, const Welkin::Atmosphere* atmosphere) {
    EngineObjects count;
    count.nodes = CountNodes(scene.getRootSceneNode());
    for (const char* type : {"Entity", "Light", "ManualObject", "BillboardSet", "ParticleSystem"}) {
        count.movables += scene.getMovableObjects(type).size();
    }
    for (Ogre::ResourceManager* manager : std::initializer_list<Ogre::ResourceManager*>{
             Ogre::MaterialManager::getSingletonPtr(), Ogre::TextureManager::getSingletonPtr()}) {
        std::size_t& counter = manager == Ogre::MaterialManager::getSingletonPtr() ? count.materials : count.textures;
        Ogre::ResourceManager::ResourceMapIterator it = manager->getResourceIterator();
        while (it.hasMoreElements()) {
            it.getNext();
            ++counter;
        }
    }
    if (atmosphere) {
        count.layers = atmosphere->GetConditions().GetCloudLayers().size();
        count.winds = atmosphere->GetConditions().GetWindVolumes().size();
    }
    return count;
}

class BackgroundPanelTest : public EnvironmentFrameTest {
protected:
    BackgroundSettingsPanel& Panel() {
        auto* panel = dynamic_cast<BackgroundSettingsPanel*>(frame_->toolPanels["BackgroundSettingsPanel"].panel);
        if (!panel) throw std::runtime_error("no background panel");
        return *panel;
    }
    template <typename Control>
    Control& Find(int id) {
        auto* control = dynamic_cast<Control*>(Panel().FindWindow(id));
        if (!control) throw std::runtime_error("no control " + std::to_string(id));
        return *control;
    }
    void Click(int id) {
        auto& radio = Find<wxRadioButton>(id);
        radio.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(&radio);
        event.SetInt(1);
        radio.GetEventHandler()->ProcessEvent(event);
    }
    wxChoice& Types() { return Find<wxChoice>(_BackgroundSettingsPanel::kIdType); }
    // A sky box by name, or in mode Simulation a weather type by its key
    // (the list shows translated labels in table order).
    void Choose(const std::string& name) {
        wxChoice& choice = Types();
        int index = wxNOT_FOUND;
        if (Settings().backgroundSimulation) {
            int row = 0;
            for (const BackgroundSetting& setting : Settings().backgroundSettings) {
                if (setting.type == "Texture") continue;
                if (setting.type == name) index = row;
                ++row;
            }
        } else {
            index = choice.FindString(wxString::FromUTF8(name), true);
        }
        ASSERT_NE(index, wxNOT_FOUND) << name;
        choice.SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
        event.SetEventObject(&choice);
        event.SetInt(index);
        choice.GetEventHandler()->ProcessEvent(event);
    }
    void Slide(int id, int value) {
        auto& slider = Find<wxSlider>(id);
        slider.SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBRELEASE, id, value);
        event.SetEventObject(&slider);
        slider.GetEventHandler()->ProcessEvent(event);
    }
    Ogre::SceneManager& Scene() { return *frame_->document()->sceneManager(); }
    // Mean colour of the top tenth of the view. The window's contents come
    // top row first (a bottom-up reading measures the ground).
    Ogre::ColourValue SkyColour() {
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        const unsigned width = target->getWidth(), height = target->getHeight();
        std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
        Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, pixels.data());
        target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_AUTO);
        double sum[3] = {0, 0, 0};
        long count = 0;
        for (unsigned y = 0; y < height / 10; ++y)
            for (unsigned x = 0; x < width; ++x, ++count)
                for (int c = 0; c < 3; ++c) sum[c] += pixels[(std::size_t(y) * width + x) * 3 + c];
        return Ogre::ColourValue(float(sum[0] / count / 255), float(sum[1] / count / 255), float(sum[2] / count / 255));
    }
    // Variance of the brightness (0 to 1) over the top tenth of the view.
    double SkyVariance() {
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        const unsigned width = target->getWidth(), height = target->getHeight();
        std::vector<unsigned char> pixels(std::size_t(width) * height * 3);
        Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGB, pixels.data());
        target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_AUTO);
        double sum = 0, square = 0;
        long count = 0;
        for (unsigned y = 0; y < height / 10; ++y)
            for (unsigned x = 0; x < width; ++x, ++count) {
                const unsigned char* p = &pixels[(std::size_t(y) * width + x) * 3];
                const double v = (p[0] + p[1] + p[2]) / 765.0;
                sum += v, square += v * v;
            }
        const double mean = sum / count;
        return square / count - mean * mean;
    }
    // The view turned up a little, so that its top shows sky over the garden.
    void LookUp() {
        Ogre::Camera* camera = frame_->document()->camera();
        camera->getParentSceneNode()->pitch(Ogre::Degree(25));
    }
    // The clouds of a new weather grow, light and fade in over the frames
    // after the switch: draws frames until all of them show whole (a minute
    // of frames at most).
    void FramesUntilCloudsAreReady(Welkin::Atmosphere& atmosphere, const std::function<void()>& frame = {}) {
        for (int i = 0; i < 600 && !atmosphere.CloudsReady(); ++i) frame ? frame() : Frames(1);
        ASSERT_TRUE(atmosphere.CloudsReady()) << "the clouds did not finish growing";
    }
};

double Warmth(const Ogre::ColourValue& c) { return c.r / std::max(c.b, 1e-3f); }

TEST_F(EnvironmentFrameTest, TheSimulatedSkyLightsNoonSunsetAndNight) {
    Settings().backgroundSimulation = true;
    Welkin::Atmosphere* atmosphere = frame_->view()->GetAtmosphere();
    ASSERT_TRUE(atmosphere && atmosphere->IsInitialized()) << "the sky did not start";

    // Karlsruhe on 1 July, in the clock of its longitude zone (+1 h).
    SetLocalTime(12.5);
    const Look noon = Shoot("environment-noon.png");
    SetLocalTime(20.2);
    const Look sunset = Shoot("environment-sunset.png");
    // Half an hour after the sun has set (about 20:27 in this clock).
    SetLocalTime(21.0);
    const Look dusk = Shoot("environment-dusk.png");
    SetLocalTime(0.5);
    const Look night = Shoot("environment-night.png");

    EXPECT_GT(noon.sky, dusk.sky) << "the sky is not brighter at noon than at dusk";
    EXPECT_GT(dusk.sky, night.sky) << "the night sky is not darker than the dusk";
    EXPECT_GT(sunset.sky, dusk.sky) << "the sky is not brighter at sunset than after it";
    EXPECT_GT(Warmth(sunset.sun), Warmth(noon.sun) * 1.1) << "the sunset light is not warmer";
    EXPECT_GT(noon.sun.g, sunset.sun.g);
    EXPECT_LT(noon.sunDirection.y, -0.5f) << "the noon sun does not shine down";
    // Lamps follow the clock, not the sky: off at noon, on from 18:00.
    EXPECT_FALSE(noon.lampVisible);
    EXPECT_TRUE(sunset.lampVisible);
    EXPECT_TRUE(night.lampVisible) << "the lamps stay off at night";

    // At night the light comes from the brighter body, the moon.
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(atmosphere->GetSunOrMoonPosition(x, y, z));
    double sx = 0, sy = 0, sz = 0;
    atmosphere->GetSunPosition(sx, sy, sz);
    EXPECT_LT(sy, 0) << "the sun is up at half past midnight";
    if (y > 0) {
        EXPECT_NEAR(night.sunDirection.x, -x, 1e-4);
        EXPECT_NEAR(night.sunDirection.y, -y, 1e-4);
        EXPECT_NEAR(night.sunDirection.z, -z, 1e-4);
    }
}

TEST_F(EnvironmentFrameTest, TheClockMovesTheSunAndAStillFrameDirtiesNoShadow) {
    Settings().backgroundSimulation = true;
    SetLocalTime(9);
    Frames(2);
    SceneLight& sun = Light("MainLight");
    const Ogre::Vector3 before(sun.direction.x, sun.direction.y, sun.direction.z);
    const double start = Settings().time;

    // The navigation's time step is capped at a fifth of a second, so a
    // longer pause adds at most 0.2 h.
    Settings().timeScale = 3600;
    Frames(1);
    usleep(300000);
    Frames(1);
    const double hours = (Settings().time - start) * 24;
    EXPECT_GT(hours, 0.15) << "the clock did not run an hour per second";
    EXPECT_LT(hours, 1.0);
    EXPECT_GT(before.angleBetween(Ogre::Vector3(sun.direction.x, sun.direction.y, sun.direction.z)).valueDegrees(), 0.5)
        << "the sun did not move";

    // Stopped, nothing moves: the sun's shadow is not marked for a new render.
    Settings().timeScale = 0;
    Frames(1);
    sun.shadowDirty = false;
    frame_->view()->UpdateEnvironment();
    EXPECT_FALSE(sun.shadowDirty);
}

TEST_F(EnvironmentFrameTest, WithASkyBoxTheProgramsOwnSunLightsTheHouse) {
    Settings().backgroundSimulation = false;
    SetLocalTime(12.5);
    Frames(1);
    // The row "Texture" (brightness 0.3, contrast 0.7) and a high sun: white
    // 1.7 and ambient 0.45.
    const Ogre::ColourValue sun = Light("MainLight").engineLights.front()->getDiffuseColour();
    EXPECT_NEAR(sun.r, 1.7f, 1e-4f);
    EXPECT_NEAR(sun.b, 1.7f, 1e-4f);
    const Ogre::ColourValue ambient = frame_->document()->sceneManager()->getAmbientLight();
    EXPECT_NEAR(ambient.g, 0.45f, 1e-4f);

    // Shadow mode "off" hides every light and lights the house evenly.
    Settings().renderingMode = 3;
    Frames(1);
    EXPECT_FALSE(Light("MainLight").engineLights.front()->isVisible());
    EXPECT_EQ(frame_->document()->sceneManager()->getAmbientLight(), Ogre::ColourValue::White);
}

TEST_F(BackgroundPanelTest, TheSkyBoxesAreListedAndShown) {
    Click(_BackgroundSettingsPanel::kIdModeTexture);
    EXPECT_FALSE(Settings().backgroundSimulation);
    wxChoice& types = Types();
    ASSERT_GE(types.GetCount(), 5u) << "Default and four sky boxes";
    EXPECT_EQ(types.GetString(0), "Default");
    for (const char* name : {"ClearNoon", "GoldenHour", "Overcast", "StarryNight"})
        EXPECT_NE(types.FindString(name, true), wxNOT_FOUND) << name;
    EXPECT_EQ(types.FindString("Dummy"), wxNOT_FOUND);
    EXPECT_EQ(types.GetStringSelection(), wxString::FromUTF8(Settings().backgroundTexture));

    LookUp();
    struct Shot {
        const char* name;
        Ogre::ColourValue sky;
    };
    std::vector<Shot> shots;
    for (const char* name : {"ClearNoon", "GoldenHour", "Overcast", "StarryNight", "Default"}) {
        Choose(name);
        EXPECT_EQ(Settings().backgroundTexture, name);
        EXPECT_TRUE(Scene().isSkyBoxEnabled());
        Frames(2);
        shots.push_back({name, SkyColour()});
        GetRenderingMan().FindViewport(kMainViewport)->getTarget()->writeContentsToFile(
            ProgramDirectory() + "skybox-" + name + ".png");
    }
    const Ogre::ColourValue noon = shots[0].sky, golden = shots[1].sky, overcast = shots[2].sky, night = shots[3].sky;
    EXPECT_GT(noon.b, noon.r * 1.2f) << "the clear noon sky is not blue";
    EXPECT_GT(golden.r / std::max(golden.b, 0.01f), noon.r / std::max(noon.b, 0.01f)) << "golden hour is not warmer";
    EXPECT_LT(std::fabs(overcast.r - overcast.b), noon.b - noon.r) << "the overcast sky is not greyer";
    EXPECT_LT(night.r + night.g + night.b, 0.3f * (noon.r + noon.g + noon.b)) << "the night sky is not dark";
}

TEST_F(BackgroundPanelTest, SwitchingModesAndWeatherLeaksNothingAndLeavesTheCamera) {
    Welkin::Atmosphere* atmosphere = frame_->view()->GetAtmosphere();
    ASSERT_TRUE(atmosphere && atmosphere->IsInitialized());
    Ogre::Camera* camera = frame_->document()->camera();
    const Ogre::Vector3 position = camera->getDerivedPosition();
    const Ogre::Quaternion orientation = camera->getDerivedOrientation();

    auto cycle = [&] {
        Click(_BackgroundSettingsPanel::kIdModeTexture);
        Choose("GoldenHour");
        Frames(1);
        Click(_BackgroundSettingsPanel::kIdModeSimulation);
        for (const char* weather : {"Storm", "ClearSky", "Rain", "Fine2"}) {
            Choose(weather);
            Frames(1);
        }
    };
    cycle();
    const EngineObjects first = CountEngineObjects(Scene(), atmosphere);
    for (int i = 0; i < 4; ++i) cycle();
    const EngineObjects later = CountEngineObjects(Scene(), atmosphere);
    EXPECT_TRUE(first == later) << "nodes " << first.nodes << " → " << later.nodes << ", movables " << first.movables
                                << " → " << later.movables << ", materials " << first.materials << " → "
                                << later.materials << ", textures " << first.textures << " → " << later.textures;
    EXPECT_EQ(frame_->view()->GetAtmosphere(), atmosphere) << "the sky was made anew";
    EXPECT_EQ(later.winds, 2u);
    EXPECT_TRUE(camera->getDerivedPosition().positionEquals(position, 1e-5f));
    EXPECT_TRUE(camera->getDerivedOrientation().equals(orientation, Ogre::Radian(1e-5f)));
    // The simulated sky draws itself: no engine sky box behind it.
    EXPECT_FALSE(Scene().isSkyBoxEnabled());
    EXPECT_EQ(Settings().backgroundSimulationType, "Fine2");
    EXPECT_EQ(atmosphere->GetConditions().GetPrecipitation().size(), 0u);
    Choose("Rain");
    EXPECT_EQ(atmosphere->GetConditions().GetPrecipitation().count(1), 1u) << "no rain asked of the sky";
}

TEST_F(BackgroundPanelTest, TheSlidersEditTheCurrentRowAndTheFogFollows) {
    Click(_BackgroundSettingsPanel::kIdModeSimulation);
    Choose("Storm");
    auto& wind = Find<wxSlider>(_BackgroundSettingsPanel::kIdWind);
    auto& brightness = Find<wxSlider>(_BackgroundSettingsPanel::kIdBrightness);
    EXPECT_EQ(wind.GetValue(), 80);
    EXPECT_EQ(brightness.GetValue(), -35);
    EXPECT_EQ(Find<wxSlider>(_BackgroundSettingsPanel::kIdContrast).GetValue(), 2);

    Welkin::Atmosphere* atmosphere = frame_->view()->GetAtmosphere();
    Slide(_BackgroundSettingsPanel::kIdWind, 30);
    const BackgroundSetting& storm = FindBackgroundSetting(Settings().backgroundSettings, "Storm");
    EXPECT_FLOAT_EQ(storm.windSpeed, 60);
    EXPECT_DOUBLE_EQ(atmosphere->GetConditions().GetWindVolumes().at(0).windSpeed, 60);
    EXPECT_DOUBLE_EQ(atmosphere->GetConditions().GetWindVolumes().at(1).windSpeed, 15);

    // The storm's clouds (seeded from the clock) must not shade the house
    // here: the slider's share alone is measured.
    Welkin::Atmosphere::SetConfigOption("shadow-map-darkness", "0");
    SetLocalTime(12.5);
    Frames(2);
    const Ogre::ColourValue dim = Light("MainLight").engineLights.front()->getDiffuseColour();
    Slide(_BackgroundSettingsPanel::kIdBrightness, 60);
    EXPECT_FLOAT_EQ(storm.sunLightBrightness, 0.6f);
    Frames(1);
    const Ogre::ColourValue bright = Light("MainLight").engineLights.front()->getDiffuseColour();
    EXPECT_NEAR(bright.g - dim.g, 0.95f, 1e-3f) << "the brightness is not added to the sun light";
    Welkin::Atmosphere::SetConfigOption("shadow-map-darkness", "0.5");

    // Reset brings the whole row back, the other rows untouched.
    FindBackgroundSetting(Settings().backgroundSettings, "Rain").windSpeed = 7;
    wxCommandEvent reset(wxEVT_BUTTON, _BackgroundSettingsPanel::kIdResetCloudAndSun);
    Panel().FindWindow(_BackgroundSettingsPanel::kIdResetCloudAndSun)->GetEventHandler()->ProcessEvent(reset);
    EXPECT_EQ(storm, FindBackgroundSetting(MakeDefaultBackgroundSettings(), "Storm"));
    EXPECT_EQ(wind.GetValue(), 80);
    EXPECT_FLOAT_EQ(FindBackgroundSetting(Settings().backgroundSettings, "Rain").windSpeed, 7);

    // In mode Texture the sliders edit the row "Texture".
    Click(_BackgroundSettingsPanel::kIdModeTexture);
    Slide(_BackgroundSettingsPanel::kIdContrast, 40);
    EXPECT_FLOAT_EQ(FindBackgroundSetting(Settings().backgroundSettings, "Texture").sunLightContrast, 0.4f);
    EXPECT_FLOAT_EQ(storm.sunLightContrast, 0.02f);

    Click(_BackgroundSettingsPanel::kIdFogOn);
    EXPECT_TRUE(Settings().fogOn);
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_EXP2);
    Slide(_BackgroundSettingsPanel::kIdFogDensity, 100);
    EXPECT_FLOAT_EQ(Scene().getFogDensity(), 1.0f);
    Slide(_BackgroundSettingsPanel::kIdFogDensity, 0);
    EXPECT_NEAR(Scene().getFogDensity(), 1e-7f, 1e-12f);
    Click(_BackgroundSettingsPanel::kIdFogOff);
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_NONE);
}

// The fog switch as a person uses it: a real click on "FogOn" through the X
// server, then the idle pass that updates the frame's menus and toolbar. The
// panel's controls must keep their state through that pass (the frame's
// shadow items once shared their ids and unchecked them), and the density
// shows in the picture only while fog is on.
TEST_F(BackgroundPanelTest, FogOnIsChosenWithTheMouseAndOnlyThenDoesTheDensityShow) {
    Click(_BackgroundSettingsPanel::kIdModeTexture);
    Click(_BackgroundSettingsPanel::kIdFogOff);
    Panel().Show();
    Panel().Raise();
    auto idle = [&] {
        for (int i = 0; i < 10; ++i) {
            Pump();
            Panel().UpdateWindowUI(wxUPDATE_UI_RECURSE);
            frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            wxTheApp->ProcessIdle();
            usleep(20000);
        }
    };
    idle();
    // The view's brightness, pixel by pixel, saved for a look.
    auto picture = [&](const std::string& name) {
        Frames(2);
        GetRenderingMan().FindViewport(kMainViewport)->getTarget()->writeContentsToFile(ProgramDirectory() + name);
        unsigned width = 0, height = 0;
        return ViewBrightness(width, height);
    };
    // Share of pixels whose brightness (0 to 765) differs by more than a little.
    auto changed = [](const std::vector<int>& a, const std::vector<int>& b) {
        long count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (std::abs(a[i] - b[i]) > 24) ++count;
        return a.empty() ? 0.0 : double(count) / double(a.size());
    };
    const std::vector<int> clear = picture("fog-off.png");

    // Fog off: the densest setting changes nothing.
    Slide(_BackgroundSettingsPanel::kIdFogDensity, 100);
    idle();
    EXPECT_LT(changed(picture("fog-off-dense.png"), clear), 0.001) << "the density shows while fog is off";

    // A real click on "FogOn", at a density that hides much of the house.
    Slide(_BackgroundSettingsPanel::kIdFogDensity, 85);
    auto& on = Find<wxRadioButton>(_BackgroundSettingsPanel::kIdFogOn);
    const wxRect box = on.GetScreenRect();
    const std::string click = "xdotool mousemove " + std::to_string(box.x + 8) + " " +
                              std::to_string(box.y + box.height / 2) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
    for (int i = 0; i < 100 && !on.GetValue(); ++i) idle();
    idle();
    EXPECT_TRUE(on.GetValue()) << "FogOn does not stay chosen";
    EXPECT_FALSE(Find<wxRadioButton>(_BackgroundSettingsPanel::kIdFogOff).GetValue());
    EXPECT_TRUE(Settings().fogOn);
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_EXP2);
    EXPECT_GT(changed(picture("fog-on.png"), clear), 0.2) << "the fog does not show";

    // Fog off again: the picture clears.
    Click(_BackgroundSettingsPanel::kIdFogOff);
    idle();
    EXPECT_LT(changed(picture("fog-off-again.png"), clear), 0.001);
}

// The weather's own motion follows a clock the test steps, so that two frames
// are a known time apart however slowly the software renderer draws.
class SteppedSkyClock : public Welkin::MillisecondTimer {
public:
    unsigned int GetMilliseconds() const override { return now; }
    unsigned int now = 100000;
};

class WeatherFrameTest : public BackgroundPanelTest {
protected:
    void SetUp() override {
        BackgroundPanelTest::SetUp();
        if (HasFatalFailure()) return;
        atmosphere_ = frame_->view()->GetAtmosphere();
        ASSERT_TRUE(atmosphere_ && atmosphere_->IsInitialized()) << "the sky did not start";
        // Carry on from the clock's reading, so that the weather does not leap.
        clock_.now = atmosphere_->GetConditions().GetMilliseconds();
        atmosphere_->GetConditions().SetMillisecondTimer(&clock_);
        SetLocalTime(12.5);
        Click(_BackgroundSettingsPanel::kIdModeSimulation);
    }
    void TearDown() override {
        if (atmosphere_) atmosphere_->GetConditions().SetMillisecondTimer(nullptr);
        BackgroundPanelTest::TearDown();
    }
    // One frame, the weather's clock stepped by ms first.
    std::vector<int> Step(unsigned ms) {
        clock_.now += ms;
        Frames(1);
        unsigned width = 0, height = 0;
        std::vector<int> view = ViewBrightness(width, height);
        width_ = width, height_ = height;
        return view;
    }
    // Pixels of the lower half whose brightness changed by more than 6 %.
    long ChangedBelow(const std::vector<int>& a, const std::vector<int>& b) const {
        long changed = 0;
        for (std::size_t y = height_ / 2; y < height_; ++y)
            for (std::size_t x = 0; x < width_; ++x) changed += std::abs(a[y * width_ + x] - b[y * width_ + x]) > 45;
        return changed;
    }
    double MeanAbove(const std::vector<int>& view) const {
        double sum = 0;
        for (std::size_t i = 0; i < std::size_t(width_) * (height_ / 2); ++i) sum += view[i];
        return sum / (double(width_) * (height_ / 2));
    }
    void Save(const std::string& picture) {
        GetRenderingMan().FindViewport(kMainViewport)->getTarget()->writeContentsToFile(ProgramDirectory() + picture);
    }
    Welkin::Atmosphere* atmosphere_ = nullptr;
    SteppedSkyClock clock_;
    unsigned width_ = 0, height_ = 0;
};

TEST_F(WeatherFrameTest, RainAndSnowFallInFrontOfTheHouseAndAClearSkyStaysStill) {
    Choose("ClearSky");
    Step(40);
    const long still = ChangedBelow(Step(40), Step(40));
    for (const char* weather : {"Rain", "Snow"}) {
        Choose(weather);
        Step(40);
        const std::vector<int> first = Step(40);
        Save(std::string("weather-") + weather + "-1.png");
        const std::vector<int> second = Step(40);
        Save(std::string("weather-") + weather + "-2.png");
        const long moving = ChangedBelow(first, second);
        // The particles surround the scene's camera, wherever it stands.
        const Ogre::Vector3 eye = frame_->document()->camera()->getDerivedPosition();
        const Welkin::Precipitation& falling = std::string(weather) == "Rain"
                                                   ? static_cast<const Welkin::Precipitation&>(*atmosphere_->GetRain())
                                                   : *atmosphere_->GetSnow();
        const double reach = falling.GetVolume().GetRadius() * std::sqrt(3.0) + 1e-6;
        for (const Welkin::PrecipitationParticle& p : falling.GetVolume().Particles()) {
            ASSERT_LE(Ogre::Vector3(p.position.x, p.position.y, p.position.z).distance(eye), reach) << weather;
        }
        EXPECT_GT(moving, still + long(width_) * height_ / 1000) << weather << ": nothing falls in front of the house";
        EXPECT_GT(atmosphere_->GetPrecipitationFogDensity(), 0.0) << weather;
    }
    EXPECT_GT(atmosphere_->GetSnow()->GetLastDrawnCount(), 100);
    EXPECT_EQ(atmosphere_->GetRain()->GetLastDrawnCount(), 0) << "the rain stopped with the snow";
    EXPECT_LT(still, long(width_) * height_ / 2000) << "a clear noon changes between frames";
}

TEST_F(WeatherFrameTest, HeavyRainFogsTheSceneUntilItStops) {
    Settings().fogOn = false;
    // The brown ground in front of the house, between the chair and the text.
    auto ground = [&](const std::vector<int>& view) {
        double sum = 0;
        long count = 0;
        for (std::size_t y = height_ * 75 / 100; y < height_ * 78 / 100; ++y)
            for (std::size_t x = width_ * 25 / 100; x < width_ * 50 / 100; ++x, ++count) sum += view[y * width_ + x];
        return sum / count;
    };
    // The same rain with and without its visibility effect.
    Choose("Rain");
    Welkin::Atmosphere::SetConfigOption("enable-precipitation-visibility-effects", "no");
    Step(40);
    const double clear = ground(Step(40));
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_NONE);
    Save("weather-Rain-nofog.png");
    Welkin::Atmosphere::SetConfigOption("enable-precipitation-visibility-effects", "yes");
    Step(40);
    const double fogged = ground(Step(40));
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_EXP);
    EXPECT_NEAR(Scene().getFogDensity(), atmosphere_->GetPrecipitationFogDensity(), 1e-7);
    EXPECT_GT(Scene().getFogDensity(), 1e-2f) << "20 mm/h hides the far garden";
    Save("weather-Rain-fog.png");
    EXPECT_GT(fogged, clear + 15) << "the ground does not fade into the light fog (" << clear << " → " << fogged << ")";
    Choose("ClearSky");
    Step(40);
    Step(40);
    EXPECT_EQ(Scene().getFogMode(), Ogre::FOG_NONE) << "the scene's own fog comes back";
}

TEST_F(WeatherFrameTest, AStormFlashesWithinAFewSeconds) {
    // Late in the evening, so that a flash stands out of the sky; discharges of
    // a cloud at most 3 s apart, so that a few seconds surely hold one (the
    // default spacing of up to 20 s is a matter of the unit tests).
    SetLocalTime(22.5);
    Settings().sunAzimuth = 0;  // the sky's frame is the scene's
    Welkin::Atmosphere::SetConfigOption("lightning-max-discharge-period", "3000");
    Choose("Storm");
    // The storm clouds grow, and get their lightning, in the frames after the switch.
    FramesUntilCloudsAreReady(*atmosphere_, [this] { Step(100); });
    Welkin::Atmosphere::SetConfigOption("lightning-max-discharge-period", "20000");
    const std::size_t cells = atmosphere_->GetThunderstormCount();
    ASSERT_GT(cells, 0u) << "the storm has no storm clouds";
    // Face the nearest storm cloud that has bolts from above the roof, so that
    // the house hides nothing.
    Ogre::SceneNode* eye = frame_->document()->camera()->getParentSceneNode();
    eye->setPosition(eye->getPosition() + Ogre::Vector3(0, 40, 0));
    const Ogre::Vector3 at = eye->getPosition();
    const Welkin::CumulonimbusCloud* cell = nullptr;
    for (const auto& entry : atmosphere_->GetConditions().GetCloudLayers())
        if (const auto* layer = dynamic_cast<const Welkin::CumulonimbusCloudLayer*>(entry.second.get()))
            for (std::size_t i = 0; i < layer->GetCloudCount(); ++i) {
                const Welkin::CumulonimbusCloud* cloud = layer->GetCumulonimbusCloud(i);
                if (!cloud || !cloud->GetThunderstorm() || cloud->GetThunderstorm()->BoltCount() == 0) continue;
                const Welkin::Vector3 b = cloud->GetStormBaseCentre();
                const Welkin::Vector3 c = cell ? cell->GetStormBaseCentre() : b;
                if (!cell || std::hypot(b.x - at.x, b.z - at.z) < std::hypot(c.x - at.x, c.z - at.z)) cell = cloud;
            }
    ASSERT_NE(cell, nullptr) << "no storm cloud has a bolt";
    // A bolt lights its cloud round the channel's way through it: look where
    // the cell's bolts light it from, with the channels hanging below.
    Welkin::Vector3 light;
    const Welkin::Thunderstorm& storm = *cell->GetThunderstorm();
    for (int b = 0; b < storm.BoltCount(); ++b)
        light += cell->GetStormBaseCentre() + Welkin::CumulonimbusCloud::LightPoint(storm.Bolt(b).GetOrigin() - cell->GetStormBaseCentre());
    light = light * (1.0 / storm.BoltCount());
    eye->lookAt(Ogre::Vector3(float(light.x), float(0.7 * light.y), float(light.z)), Ogre::Node::TS_WORLD);
    std::vector<int> previous = Step(100);
    long mostLit = 0;
    int mostBolts = 0, cellFlashes = 0;
    // Five seconds of storm at 10 frames a second.
    for (int frame = 0; frame < 50; ++frame) {
        const std::vector<int> view = Step(100);
        const int bolts = atmosphere_->GetDischargingBoltCount();
        mostBolts = std::max(mostBolts, bolts);
        cellFlashes += cell->GetLightningLevel() > 0.0 && cell->GetFlash() > 0.0;
        long lit = 0;
        for (std::size_t i = 0; i < view.size(); ++i) lit += view[i] > previous[i] + 60;
        if (bolts > 0 && lit > mostLit) {
            mostLit = lit;
            Save("weather-Storm-flash.png");
        }
        previous = view;
    }
    EXPECT_LE(std::size_t(mostBolts), cells) << "more bolts at once than storm clouds";
    EXPECT_GT(cellFlashes, 0) << "the cell in view did not discharge in five seconds";
    EXPECT_GT(mostLit, long(width_) * height_ / 1000) << "no flash lit the view";
    ASSERT_NE(atmosphere_->GetCloudDrawer(), nullptr);
    EXPECT_GT(atmosphere_->GetCloudDrawer()->DrawnCloudsThisFrame(), 0) << "the storm shows no clouds";
}

namespace {
class MiddleRandom : public Welkin::RandomNumberGenerator {
public:
    float UniformRandomFloat() override { return 0.5f; }
    double UniformRandomDouble() override { return 0.5; }
    int UniformRandomIntRange(int start, int end) override { return (start + end) / 2; }
};

// Mean brightness, in the clear frame and another, of the lower half's pixels
// that the clear frame shows brightly lit (the sunlit walls and ground).
std::pair<double, double> LitMeans(const std::vector<int>& clear, const std::vector<int>& other, unsigned width,
                                   unsigned height) {
    double a = 0, b = 0;
    long count = 0;
    for (std::size_t i = std::size_t(width) * (height / 2); i < std::size_t(width) * height; ++i)
        if (clear[i] > 450) a += clear[i], b += other[i], ++count;
    return count > 0 ? std::make_pair(a / count, b / count) : std::make_pair(0.0, 0.0);
}
}  // namespace

// A cloud between the sun and the house dims the sunlit walls by the shadow
// darkness and the light comes back when it goes; the sun does not move, so
// its shadow map is not drawn again for the change of colour.
TEST_F(WeatherFrameTest, ACloudBetweenTheSunAndTheHouseDimsItsSunlitWalls) {
    Choose("ClearSky");
    for (int i = 0; i < 3; ++i) Step(100);
    const std::vector<int> clear = Step(100);
    Save("cloud-shadow-clear.png");
    const Ogre::ColourValue clearSun = Light("MainLight").engineLights.front()->getDiffuseColour();

    // A solid cloud 2 km across, its middle 1.6 km up on the sun's ray
    // through the ground under the camera (the house is a few metres away).
    double sx = 0, sy = 0, sz = 0;
    atmosphere_->GetSunOrMoonPosition(sx, sy, sz);
    ASSERT_GT(sy, 0.5) << "the noon sun is not high";
    const Welkin::Vector3 toSun(sx, sy, sz);
    Welkin::Vector3 ground = atmosphere_->GetCameraPosition();
    ground.y = 0;
    Welkin::CumulusValues values;
    values.voxelDimension = 100;
    values.dropletSize = 5e-6;
    values.dropletsPerCubicCm = 150;
    values.albedo = 0.9;
    auto cloud = std::make_unique<Welkin::CumulusMediocrisCloud>(values);
    MiddleRandom middle;
    cloud->Create(2000, 400, 2000, middle);
    for (int i = 0; i < cloud->GridX(); ++i)
        for (int j = 0; j < cloud->GridY(); ++j)
            for (int k = 0; k < cloud->GridZ(); ++k) cloud->SetCell(i, j, k, Welkin::CumulusCloud::kCloudBit);
    cloud->SetPosition(ground + toSun * (1600 / sy) - Welkin::Vector3(0, 200, 0));
    std::unique_ptr<Welkin::CloudLayer> layer = Welkin::CreateCloudLayer(4);
    layer->AddCloud(std::move(cloud));
    const int handle = atmosphere_->GetConditions().AddCloudLayer(std::move(layer));
    const unsigned shadowRenders = GetRenderingMan().shadowMapRenders();
    for (int i = 0; i < 3; ++i) Step(100);
    const std::vector<int> shaded = Step(100);
    Save("cloud-shadow-under.png");
    const Ogre::ColourValue shadedSun = Light("MainLight").engineLights.front()->getDiffuseColour();
    EXPECT_EQ(GetRenderingMan().shadowMapRenders(), shadowRenders) << "the sun's shadow map was drawn again";
    // "shadow-map-darkness" 0.5 of the shipped configuration.
    EXPECT_NEAR(shadedSun.g / clearSun.g, 0.5, 0.02);
    const auto [litClear, litShaded] = LitMeans(clear, shaded, width_, height_);
    ASSERT_GT(litClear, 450) << "no sunlit pixels in the clear frame";
    // Half the sun and the same ambient light: the walls and the terrace
    // darken by about a tenth where the clear frame is brightest (white walls
    // are near full brightness even in half the sun).
    EXPECT_LT(litShaded, 0.95 * litClear) << "the sunlit walls did not darken under the cloud";

    ASSERT_TRUE(atmosphere_->GetConditions().RemoveCloudLayer(handle));
    for (int i = 0; i < 3; ++i) Step(100);
    const std::vector<int> after = Step(100);
    const auto [again, litAfter] = LitMeans(clear, after, width_, height_);
    EXPECT_NEAR(litAfter, again, 0.03 * again) << "the light did not come back when the cloud went";
    EXPECT_NEAR(Light("MainLight").engineLights.front()->getDiffuseColour().g, clearSun.g, 1e-4);
}

TEST_F(WeatherFrameTest, SwitchingRainSnowStormAndClearSkyAHundredTimesGrowsNothing) {
    const std::size_t drawables = atmosphere_->GetSortedDrawableCount();
    // Every switch rebuilds the weather; one frame per cycle, after each type
    // in turn, draws it (frames are what takes the time here).
    int turn = 0;
    auto cycle = [&] {
        const char* weathers[] = {"Rain", "Snow", "Storm", "ClearSky"};
        for (int i = 0; i < 4; ++i) {
            Choose(weathers[i]);
            if (i == turn % 4) Step(40);
        }
        ++turn;
    };
    auto residentKb = [] {
        std::ifstream statm("/proc/self/statm");
        long pages = 0, resident = 0;
        statm >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    };
    for (int i = 0; i < 5; ++i) cycle();
    const EngineObjects first = CountEngineObjects(Scene(), atmosphere_);
    const long firstKb = residentKb();
    for (int i = 0; i < 95; ++i) cycle();
    const EngineObjects later = CountEngineObjects(Scene(), atmosphere_);
    const long laterKb = residentKb();
    EXPECT_TRUE(first == later) << "nodes " << first.nodes << " → " << later.nodes << ", movables " << first.movables
                                << " → " << later.movables << ", materials " << first.materials << " → "
                                << later.materials << ", textures " << first.textures << " → " << later.textures;
    EXPECT_EQ(atmosphere_->GetSortedDrawableCount(), drawables) << "bolts or shafts left registered";
    EXPECT_EQ(atmosphere_->GetThunderstormCount(), 0u);
    EXPECT_LT(laterKb - firstKb, 8 * 1024) << "memory grew by " << (laterKb - firstKb) << " kB over 95 cycles";
}

std::size_t CloudCount(const Welkin::Atmosphere& atmosphere) {
    std::size_t count = 0;
    for (const auto& layer : atmosphere.GetConditions().GetCloudLayers()) count += layer.second->GetCloudCount();
    return count;
}

// "Cloudy1" puts clouds over the house (the sky above it varies far more than
// a clear one); they stay through a resize of the window, and a lost and
// restored device, which makes the sky anew, seeds them again.
TEST_F(BackgroundPanelTest, CloudsShowAndSurviveAResizeAndADeviceRestore) {
    Click(_BackgroundSettingsPanel::kIdModeSimulation);
    SetLocalTime(12);
    LookUp();
    Choose("ClearSky");
    Frames(2);
    const double clear = SkyVariance();
    // The program seeds the clouds from the clock: the same field every run,
    // so that the view up always has clouds in it.
    ASSERT_NE(dynamic_cast<EmbeddedView*>(frame_->view()), nullptr);
    dynamic_cast<EmbeddedView*>(frame_->view())->SetWeatherSeed(7);
    Choose("Cloudy1");
    Frames(3);
    Welkin::Atmosphere* atmosphere = frame_->view()->GetAtmosphere();
    ASSERT_NE(atmosphere, nullptr);
    FramesUntilCloudsAreReady(*atmosphere);
    GetRenderingMan().FindViewport(kMainViewport)->getTarget()->writeContentsToFile(ProgramDirectory() + "cloudy1.png");
    const std::size_t clouds = CloudCount(*atmosphere);
    ASSERT_GT(clouds, 10u);
    ASSERT_NE(atmosphere->GetCloudDrawer(), nullptr);
    EXPECT_GT(atmosphere->GetCloudDrawer()->DrawnCloudsThisFrame(), 0);
    // The viewer asks for the clouds' own offscreen image.
    EXPECT_TRUE(atmosphere->GetCloudDrawer()->OffscreenEnabled());
    EXPECT_GT(atmosphere->GetCloudDrawer()->OffscreenWidth(), 0);
    const double cloudy = SkyVariance();
    EXPECT_GT(cloudy, 2.0 * clear) << "clear " << clear << ", cloudy " << cloudy;

    const wxSize size = frame_->GetSize();
    frame_->SetSize(size.x - 160, size.y - 90);
    Pump();
    Frames(2);
    EXPECT_EQ(frame_->view()->GetAtmosphere(), atmosphere) << "a resize made the sky anew";
    EXPECT_EQ(CloudCount(*atmosphere), clouds);
    EXPECT_GT(atmosphere->GetCloudDrawer()->DrawnCloudsThisFrame(), 0);
    EXPECT_GT(SkyVariance(), 2.0 * clear);

    RenderingMan& manager = GetRenderingMan();
    manager.renderSystemListener().eventOccurred("DeviceLost", nullptr);
    manager.renderSystemListener().eventOccurred("DeviceRestored", nullptr);
    Frames(3);
    Welkin::Atmosphere* restored = frame_->view()->GetAtmosphere();
    ASSERT_NE(restored, nullptr);
    FramesUntilCloudsAreReady(*restored);
    EXPECT_GT(CloudCount(*restored), 10u);
    ASSERT_NE(restored->GetCloudDrawer(), nullptr);
    EXPECT_GT(restored->GetCloudDrawer()->DrawnCloudsThisFrame(), 0);
    EXPECT_GT(SkyVariance(), 2.0 * clear);
    frame_->SetSize(size);
    Pump();
}

TEST_F(BackgroundPanelTest, UnknownWeatherAndSkyBoxFallBack) {
    Settings().backgroundSimulation = true;
    Settings().backgroundSimulationType = "Hurricane";
    Panel().RefreshFromDocument();
    EXPECT_EQ(Settings().backgroundSimulationType, "Fine1");
    EXPECT_EQ(Types().GetSelection(), 1);

    Settings().backgroundSimulation = false;
    Settings().backgroundTexture = "NoSuchSky";
    Panel().RefreshFromDocument();
    EXPECT_EQ(Settings().backgroundTexture, "Default");
    EXPECT_TRUE(Scene().isSkyBoxEnabled());
    Frames(1);
}

}  // namespace
