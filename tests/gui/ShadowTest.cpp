// Cached texture shadows in the real frame on the real engine (Mesa's
// software GL on a private X server), on a small scene: a box on a plane,
// lit by one spot light from the side. The ground beside the box, on the far
// side from the light, lies in the box's shadow. The light is the scene's sun
// light: the fixture's date, place and sky turn put the program's own sun just
// where it shines from, with the clock stopped, and its sky-box light row
// (brightness 0.2137, contrast 0.6274) lights the open ground as brightly as
// the even ambient light of 1 that the shadow mode "off" gives.
#include <OgreCamera.h>
#include <OgreDataStream.h>
#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreSubEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTarget.h>
#include <OgreRenderTargetListener.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/config.h>
#include <wx/image.h>

#include "IQxView.h"
#include "MainFrame.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"
#include "OpenFrameTest.h"
#include "WxToolkitEnvironment.h"

wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

constexpr const char* kShaderLevelVariable = "TESSARINE_SHADER_LEVEL";
constexpr const char* kMainViewport = "MainViewport";

[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new QxApp; }, [] { return ProgramDirectory(); }, "shadow_tests"));

// Ground points of the fixture: one in the box's shadow, one in full light.
const Ogre::Vector3 kShadowedGround(-1.6f, 0, 0.3f);
const Ogre::Vector3 kLitGround(3.5f, 0, 0.3f);

// Counts the frames in which a shadow texture's viewport was drawn.
class ViewportCounter : public Ogre::RenderTargetListener {
public:
    void preViewportUpdate(const Ogre::RenderTargetViewportEvent&) override { ++updates; }
    int updates = 0;
};

class ShadowTest : public OpenFrameTest {
protected:
    void TearDown() override {
        unsetenv(kShaderLevelVariable);
        wxGetApp().simpleRendering = 0;
        OpenFrameTest::TearDown();
    }

    QxData& Document() { return *frame_->document(); }
    int& Mode() { return Document().settings().renderingMode; }

    void Render(bool moving = false) {
        GetRenderingMan().cameraMoving = moving;
        GetRenderingMan().RenderView(kMainViewport, false);
    }

    // Brightness (0 to 765) of the window pixel where `world` is seen.
    int Brightness(const Ogre::Vector3& world) {
        Ogre::Viewport* viewport = GetRenderingMan().FindViewport(kMainViewport);
        Ogre::Camera* camera = viewport->getCamera();
        const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * world);
        Ogre::RenderTarget* target = viewport->getTarget();
        const auto x = Ogre::uint32((ndc.x + 1) / 2 * target->getWidth());
        const auto y = Ogre::uint32((1 - ndc.y) / 2 * target->getHeight());
        EXPECT_LT(x, target->getWidth());
        EXPECT_LT(y, target->getHeight());
        // The whole frame, as an image is saved (a one-pixel box of a window
        // is read from the bottom row up).
        unsigned width = 0, height = 0;
        return ViewBrightness(width, height)[std::size_t(y) * width + x];
    }

    // The ground beside the box keeps only the ambient light: clearly darker
    // than the ground in the light.
    bool Shadowed() { return Brightness(kShadowedGround) * 5 < Brightness(kLitGround) * 3; }

};

TEST_F(ShadowTest, TheBoxCastsAShadowWhenShadowsAreOnAndNoneWhenOff) {
    Mode() = 0;
    Render();
    Render();
    const int shadowOn = Brightness(kShadowedGround), litOn = Brightness(kLitGround);
    EXPECT_GT(litOn, 150) << "the ground in the light is dark";
    EXPECT_LT(shadowOn * 5, litOn * 3) << "no shadow beside the box";
    EXPECT_EQ(GetRenderingMan().GetShadowScheme(), "shadowmap");

    Mode() = 3;
    Render();
    const int shadowOff = Brightness(kShadowedGround), litOff = Brightness(kLitGround);
    EXPECT_GT(shadowOff * 5, litOff * 4) << "a shadow with shadows off";
    // The fixed pipeline and the shadow receivers light alike.
    EXPECT_NEAR(litOn, litOff, litOff / 5);

    // The shaded frame against the kept reference, both at a small size that
    // forgives a few pixels of layout: mean difference under 8 of 255.
    Mode() = 0;
    Render();
    Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
    target->writeContentsToFile(ProgramDirectory() + "shadow-fixture.png");
    Ogre::Image frame(Ogre::PF_BYTE_RGB, target->getWidth(), target->getHeight()), reference;
    target->copyContentsToMemory(frame.getPixelBox(), frame.getPixelBox(), Ogre::RenderTarget::FB_AUTO);
    frame.resize(64, 40);
    std::ifstream file(std::string(TESSARINE_SOURCE_DIR) + "/tests/gui/fixtures/shadow/reference.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false));
    reference.load(stream, "png");
    ASSERT_EQ(reference.getWidth(), 64u);
    double difference = 0;
    for (Ogre::uint32 y = 0; y < 40; ++y)
        for (Ogre::uint32 x = 0; x < 64; ++x) {
            const Ogre::ColourValue a = frame.getColourAt(x, y, 0), b = reference.getColourAt(x, y, 0);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(difference / (64 * 40 * 3) * 255, 8.0) << "the frame differs from tests/gui/fixtures/shadow/reference.png";
}

TEST_F(ShadowTest, OnWhenStopDropsShadowsFromTheSecondMovingFrameUntilOneFrameAfterTheStop) {
    Mode() = 1;
    Render();
    ASSERT_TRUE(Shadowed());
    Render(true);
    EXPECT_TRUE(Shadowed()) << "the first moving frame still has shadows";
    EXPECT_EQ(Mode(), 2);
    Render(true);
    EXPECT_FALSE(Shadowed()) << "shadows while moving";
    Render(false);
    EXPECT_FALSE(Shadowed()) << "the frame of the stop is still drawn without shadows";
    EXPECT_EQ(Mode(), 1);
    Render(false);
    EXPECT_TRUE(Shadowed()) << "shadows did not come back after the stop";
}

TEST_F(ShadowTest, AStaticLightsMapIsDrawnOnceAndTheSunsOnlyWhenSomethingMoved) {
    Mode() = 0;
    SceneLight& sun = Document().CurrentSet()->lights.front();
    ASSERT_EQ(sun.name, "MainLight");
    ASSERT_TRUE(sun.dynamicShadow);
    Ogre::SceneManager* scene = Document().sceneManager();
    ASSERT_EQ(GetRenderingMan().shadowLayout().textureSizes, std::vector<unsigned>{2048});
    Ogre::RenderTarget* map = scene->getShadowTexture(0)->getBuffer()->getRenderTarget();
    ViewportCounter counter;
    map->addListener(&counter);

    // The sun is dynamic, but while neither it nor the viewer moves its map is
    // still right: it is drawn once and then reused.
    for (int i = 0; i < 4; ++i) Render();
    EXPECT_LE(counter.updates, 1);
    const int afterStill = counter.updates;
    Document().camera()->getParentSceneNode()->translate(0.5f, 0, 0);
    Render();
    EXPECT_EQ(counter.updates, afterStill + 1) << "the sun's map did not follow the moved viewer";
    EXPECT_TRUE(Shadowed());

    // Made static, the light is drawn exactly once while it stays clean, and
    // again after it changed.
    sun.dynamicShadow = false;
    sun.shadowDirty = true;
    const int before = counter.updates;
    for (int i = 0; i < 5; ++i) {
        Document().camera()->getParentSceneNode()->translate(0.05f, 0, 0);
        Render();
    }
    EXPECT_EQ(counter.updates, before + 1);
    EXPECT_TRUE(Shadowed()) << "the frozen map is looked up with the camera it was drawn with";
    sun.shadowDirty = true;
    Render();
    EXPECT_EQ(counter.updates, before + 2);
    map->removeListener(&counter);
}

TEST_F(ShadowTest, SchemesAndTexturesFollowTheRenderingMode) {
    // Derived from the fixture's fixed-function materials at load time.
    Ogre::SceneManager* scene = Document().sceneManager();
    unsigned receivers = 0;
    for (const auto& [name, object] : scene->getMovableObjects("Entity")) {
        (void)name;
        auto* entity = static_cast<Ogre::Entity*>(object);
        for (unsigned i = 0; i < entity->getNumSubEntities(); ++i) {
            const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
            for (Ogre::Technique* technique : material->getTechniques())
                if (technique->getSchemeName() == "shadowmap" && technique->getPass(0)->hasFragmentProgram())
                    ++receivers;
        }
    }
    EXPECT_GE(receivers, 2u) << "ground and box should receive shadows";
    EXPECT_EQ(GetRenderingMan().effectFlags, RenderingMan::kTextureShadows | RenderingMan::kAmbientOcclusion);
}

}  // namespace

namespace {

// The fixture's second object set: the sun off, a lamp beside the box that
// casts shadows through the six faces of its cube.
TEST_F(ShadowTest, APointLightCastsShadowsThroughItsSixFaces) {
    Mode() = 0;
    Document().SelectObjectSet(1);
    ASSERT_EQ(Document().currentObjectSet(), 1);
    const ShadowLayout& layout = GetRenderingMan().shadowLayout();
    EXPECT_EQ(layout.textureSizes, std::vector<unsigned>(6, 256));
    Render();
    Render();
    // The ground is lit per vertex, which spreads the lamp's light thinly:
    // the shaded ground is compared with itself unshaded.
    const int shaded = Brightness(kShadowedGround);
    GetRenderingMan().FindViewport(kMainViewport)->getTarget()->writeContentsToFile(ProgramDirectory() + "shadow-lamp.png");
    Mode() = 3;
    Render();
    const int unshaded = Brightness(kShadowedGround);
    EXPECT_LT(shaded * 100, unshaded * 85) << "the lamp's light passes the box";
    EXPECT_TRUE(GetRenderingMan().shadowMapsBlurred);
}

}  // namespace
