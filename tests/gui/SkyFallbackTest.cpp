// The frame's program folder holds no sky back-end module, so the simulated
// sky fails to start: the failure is logged once, the sky is not tried again,
// the default sky box fills the background and the program's own sun lights
// the house.
#include <Ogre.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BackgroundSettingsPanel.h"
#include "IQxView.h"
#include "JulianDay.h"
#include "MainFrame.h"
#include "OpenFrameTest.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"
#include "atmosphere/Atmosphere.h"

namespace {

// Counts the engine log's messages that contain a text, as they are logged:
// the log file is shared with the other tests of this program folder, which
// may start (and so truncate it) meanwhile, so it is not read back.
class LogCounter : public Ogre::LogListener {
public:
    explicit LogCounter(std::string text) : text_(std::move(text)) {
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    }
    ~LogCounter() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override {
        if (message.find(text_) != std::string::npos) ++count;
    }
    int count = 0;

private:
    std::string text_;
};

const char* const kSkyFailure = "Welkin lib couldn't be initialized";

// The engine's log is made here, before the frame would make it, so that the
// failure reported while the frame opens is counted from the first message.
class SkyFallbackTest : public OpenFrameTest {
protected:
    void SetUp() override {
        if (!Ogre::LogManager::getSingletonPtr())
            (new Ogre::LogManager)->createLog("SkyFallbackTest.log", true, false, true);
        opening_ = std::make_unique<LogCounter>(kSkyFailure);
        OpenFrameTest::SetUp();
    }
    void TearDown() override {
        opening_.reset();
        OpenFrameTest::TearDown();
    }
    std::unique_ptr<LogCounter> opening_;
};

TEST_F(SkyFallbackTest, AFailedSkyIsLoggedOnceAndTheDefaultSkyBoxAndComputedSunStandIn) {
    Welkin::Atmosphere* atmosphere = frame_->view()->GetAtmosphere();
    ASSERT_NE(atmosphere, nullptr) << "the failed sky is kept, so that it is not tried again";
    ASSERT_FALSE(atmosphere->IsInitialized()) << "this program folder was not meant to hold the sky's module";
    EXPECT_EQ(opening_->count, 1) << "the failed sky is reported once while the frame opens";
    LogCounter again(kSkyFailure);

    SceneSettings& settings = frame_->document()->settings();
    settings.backgroundSimulation = true;
    settings.timeScale = 0;
    settings.renderingMode = 0;
    settings.time = CalendarToJulianDay(2009, 7, 1, 12.5, settings.observerLongitude);
    auto* panel = dynamic_cast<BackgroundSettingsPanel*>(frame_->toolPanels["BackgroundSettingsPanel"].panel);
    ASSERT_NE(panel, nullptr);
    panel->RefreshFromDocument();
    Ogre::SceneManager& scene = *frame_->document()->sceneManager();
    EXPECT_TRUE(scene.isSkyBoxEnabled()) << "no sky box stands in for the sky";

    frame_->document()->camera()->getParentSceneNode()->pitch(Ogre::Degree(25));
    frame_->renderingPaused = false;
    for (int i = 0; i < 3; ++i) frame_->view()->RenderFrame();
    frame_->renderingPaused = true;
    EXPECT_EQ(frame_->view()->GetAtmosphere(), atmosphere);
    EXPECT_EQ(again.count, 0) << "the failure was reported again";

    // The computed sun at noon: high, white and bright.
    for (const SceneLight& light : frame_->document()->CurrentSet()->lights) {
        if (light.name != "MainLight") continue;
        EXPECT_LT(light.direction.y, -0.5f);
        EXPECT_GT(light.engineLights.front()->getDiffuseColour().g, 1.0f);
    }

    // The top of the view shows the sky box's blue, not black.
    unsigned width = 0, height = 0;
    const std::vector<int> brightness = ViewBrightness(width, height);
    double sum = 0;
    long count = 0;
    // The top tenth: the window's contents come top row first.
    for (unsigned y = 0; y < height / 10; ++y)
        for (unsigned x = 0; x < width; ++x, ++count) sum += brightness[std::size_t(y) * width + x];
    EXPECT_GT(sum / count, 300) << "the background is dark";
    GetRenderingMan().FindViewport("MainViewport")->getTarget()->writeContentsToFile(ProgramDirectory() +
                                                                                      "sky-fallback.png");
}

}  // namespace
