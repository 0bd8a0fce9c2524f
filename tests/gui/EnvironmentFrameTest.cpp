// The environment in the real frame on the demo: the sun light follows the
// simulated sky through the day, the lamps come on at night, the clock moves
// the sun, and with a sky box the program's own sun lights the house. The
// program folder holds the sky's back-end module, so the sky really runs.
#include <Ogre.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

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
        // Rows come bottom up: the top of the view is the end of the buffer.
        double sum = 0;
        long count = 0;
        for (unsigned y = height - height / 10; y < height; ++y)
            for (unsigned x = 0; x < width; ++x, ++count) sum += brightness[std::size_t(y) * width + x];
        look.sky = count ? sum / count : 0;
        target->writeContentsToFile(ProgramDirectory() + picture);
        return look;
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
    SetLocalTime(0.5);
    const Look night = Shoot("environment-night.png");

    EXPECT_GT(noon.sky, sunset.sky) << "the sky is not brighter at noon";
    EXPECT_GT(sunset.sky, night.sky) << "the night sky is not darker";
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

}  // namespace
