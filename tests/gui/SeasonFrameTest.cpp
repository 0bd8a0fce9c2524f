// Ambient occlusion and seasons in the real frame on the real engine (Mesa's
// software GL on a private X server), on the demo package with the plant
// table and season textures the build makes for it. The pictures of each
// test are written to season_images/ beside the test program.
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreCompositorChain.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgrePass.h>
#include <OgreMesh.h>
#include <OgreSubEntity.h>
#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "JulianDay.h"
#include "MainFrame.h"
#include "OpenFrameTest.h"
#include "QxApp.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"
#include "WxToolkitEnvironment.h"

// Lets wxGetApp() return a QxApp while gtest, not wx, supplies main.
wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {

constexpr const char* kMainViewport = "MainViewport";

// Registered during static initialisation, so it runs before any test. The pointer is kept only so
// the call is made.
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new WxToolkitEnvironment([] { return new QxApp; }, [] { return ProgramDirectory(); }, "season_frame_tests"));

// Tightly packed 3-byte RGB pixels, row after row; e.g. with width 800, pixel (2, 1) starts at
// byte (800 + 2) * 3 = 2406. The at() accessor does no bounds checking.
struct Rgb {
    std::vector<unsigned char> pixels;
    unsigned width = 0, height = 0;
    const unsigned char* at(unsigned x, unsigned y) const { return &pixels[(std::size_t(y) * width + x) * 3]; }
};

// A window-space rectangle, pixels [x0, x1) x [y0, y1), rows from the top.
struct Box {
    unsigned x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // True when clipping or projection leaves no width or no height, e.g. when the whole object
    // projects onto one edge of the window.
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// A fixture on OpenFrameTest, whose frame_ has the document open. Helpers here steer the main
// viewport's camera, draw frames on demand, read pixels back and find the garden plants and their
// season material.
class SeasonFrameTest : public OpenFrameTest {
protected:
    void SetUp() override {
        // The base set-up runs first so frame_ is ready before the image folder is made.
        OpenFrameTest::SetUp();
        images_ = ProgramDirectory() + "season_images/";
        std::filesystem::create_directories(images_);
    }

    QxData& Document() { return *frame_->document(); }
    Ogre::SceneManager& Scene() { return *Document().sceneManager(); }
    Ogre::Camera& Camera() { return *GetRenderingMan().FindViewport(kMainViewport)->getCamera(); }

    // Moves the camera's parent node, not the camera itself. The fixed yaw axis keeps the view
    // upright while lookAt turns the node in world space.
    void LookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target) {
        Ogre::SceneNode* node = Camera().getParentSceneNode();
        node->setFixedYawAxis(true);
        node->setPosition(eye);
        node->lookAt(target, Ogre::Node::TS_WORLD);
    }

    void Render(int frames = 2) {
        // Marks the camera as still before drawing, because a moving camera makes RenderView draw
        // a different mode (see OcclusionFollowsTheShadowModes).
        GetRenderingMan().cameraMoving = false;
        for (int i = 0; i < frames; ++i) GetRenderingMan().RenderView(kMainViewport, false);
    }

    // Reads the render target into an RGB buffer for the checks and also writes it to
    // season_images/ under the given name.
    Rgb Capture(const std::string& name) {
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        Rgb image;
        image.width = target->getWidth();
        image.height = target->getHeight();
        image.pixels.resize(std::size_t(image.width) * image.height * 3);
        Ogre::PixelBox box(image.width, image.height, 1, Ogre::PF_BYTE_RGB, image.pixels.data());
        target->copyContentsToMemory(box, box, Ogre::RenderTarget::FB_AUTO);
        target->writeContentsToFile(images_ + name + ".png");
        return image;
    }

    // Where a world box is seen in the window, clipped to it.
    Box Project(const Ogre::AxisAlignedBox& world) {
        Ogre::RenderTarget* target = GetRenderingMan().FindViewport(kMainViewport)->getTarget();
        // Projection times view maps each world corner to normalised device coordinates; Ogre's
        // Matrix4 * Vector3 performs the divide by w.
        const Ogre::Matrix4 m = Camera().getProjectionMatrix() * Camera().getViewMatrix();
        float lowX = 1e9f, lowY = 1e9f, highX = -1e9f, highY = -1e9f;
        for (const Ogre::Vector3& corner : world.getAllCorners()) {
            const Ogre::Vector3 ndc = m * corner;
            const float x = (ndc.x + 1) / 2 * float(target->getWidth());
            // The y value is flipped so rows count from the top, e.g. NDC (0, 0) on an 800 x 600
            // target becomes (400, 300).
            const float y = (1 - ndc.y) / 2 * float(target->getHeight());
            lowX = std::min(lowX, x), highX = std::max(highX, x);
            lowY = std::min(lowY, y), highY = std::max(highY, y);
        }
        // Clamps to [0, size] before truncating, so a box partly off screen is cut to the window
        // and one fully off screen collapses to an empty Box.
        const auto clip = [](float v, unsigned size) { return unsigned(std::clamp(v, 0.0f, float(size))); };
        return {clip(lowX, target->getWidth()), clip(lowY, target->getHeight()), clip(highX, target->getWidth()),
                clip(highY, target->getHeight())};
    }

    // Mean difference of the channels over a box (0 to 255).
    static double MeanDifference(const Rgb& a, const Rgb& b, const Box& box) {
        // Sums the absolute channel differences. n counts pixels, so the division by 3n gives the
        // mean per channel; e.g. (10, 20, 30) against (13, 20, 24) gives (3 + 0 + 6) / 3 = 3. An
        // empty box gives 0.
        double sum = 0;
        std::size_t n = 0;
        for (unsigned y = box.y0; y < box.y1; ++y)
            for (unsigned x = box.x0; x < box.x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
        return n ? sum / double(3 * n) : 0;
    }

    // Share of the box's pixels that are snow white (the demo's terrace is a
    // bright cream: 255, 255, 243 in the summer picture).
    static double WhiteShare(const Rgb& image, const Box& box) {
        // A pixel counts only if all three channels are at least 251, so the cream terrace (blue
        // 243) is never counted as snow.
        std::size_t white = 0, n = 0;
        for (unsigned y = box.y0; y < box.y1; ++y)
            for (unsigned x = box.x0; x < box.x1; ++x, ++n) {
                const unsigned char* p = image.at(x, y);
                white += p[0] >= 251 && p[1] >= 251 && p[2] >= 251;
            }
        return n ? double(white) / double(n) : 0;
    }

    std::size_t CountObjects(const char* type, const std::string& prefix) {
        std::size_t n = 0;
        // The rfind at position 0 succeeds only when the name begins with the prefix.
        for (const auto& [name, object] : Scene().getMovableObjects(type)) n += name.rfind(prefix, 0) == 0;
        return n;
    }

    // The texture the plant material of the garden billboards shows.
    std::string GardenPlantTexture() {
        // The first 35 characters of a texture name are looked up as the authored name, and the
        // rest is treated as the season suffix; the tests apply the same split with substr(35).
        for (const auto& [material, entry] : GetRenderingMan().seasonMaterials) {
            if (Document().LookUpAuthoredName(entry.ownTexture.substr(0, 35)) != "GardenBillboards/decorativePlant.png")
                continue;
            Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material, entry.group);
            // Returns the name from the first texture unit of the first pass of the "fixed"
            // technique. An empty string means no season material belongs to the garden plants.
            return m->getTechnique("fixed")->getPass(0)->getTextureUnitState(0)->getTextureName();
        }
        return "";
    }

    // The garden billboards' world box.
    Ogre::AxisAlignedBox GardenPlants() {
        for (const auto& [name, object] : Scene().getMovableObjects("Entity")) {
            auto* entity = static_cast<Ogre::Entity*>(object);
            // Takes the first entity with this mesh. Passing true updates derived transforms
            // before the world box is returned.
            if (entity->getMesh()->getName() == "GardenBillboards.mesh") return entity->getWorldBoundingBox(true);
        }
        return Ogre::AxisAlignedBox();
    }

    // Ends with a slash, so Capture only appends a name and ".png".
    std::string images_;
};

// The demo's garden side: the bench on the terrace in front of the living
// room, with a plant beside the house, the wall corners and sky above.
const Ogre::Vector3 kGardenEye(15.5f, 2.4f, 5.5f);
const Ogre::Vector3 kGardenTarget(9.0f, 0.6f, -0.5f);

TEST_F(SeasonFrameTest, AmbientOcclusionDarkensCornersAndLeavesTheSkyAlone) {
    RenderingMan& manager = GetRenderingMan();
    // Needs a shader level of at least 300 and the occlusion effect switched on; otherwise there
    // is nothing to compare.
    ASSERT_GE(manager.shaderLevel, 300u);
    ASSERT_TRUE(manager.effectFlags & RenderingMan::kAmbientOcclusion);
    Ogre::Viewport* viewport = manager.FindViewport(kMainViewport);
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    ASSERT_TRUE(compositors.hasCompositorChain(viewport));
    Ogre::CompositorInstance* ssao = compositors.getCompositorChain(viewport)->getCompositor("ssao");
    ASSERT_NE(ssao, nullptr) << "the viewport has no occlusion compositor";

    // Mode 0 is set so that occlusion is enabled for the "on" picture (compare
    // OcclusionFollowsTheShadowModes).
    Document().settings().renderingMode = 0;
    LookFrom(kGardenEye, kGardenTarget);
    Render(3);
    EXPECT_TRUE(ssao->getEnabled());
    const Rgb on = Capture("ssao-on");
    // Clearing the flag is enough: the next RenderView disables the compositor, as the check after
    // it shows.
    manager.effectFlags &= ~RenderingMan::kAmbientOcclusion;
    Render(3);
    EXPECT_FALSE(ssao->getEnabled());
    const Rgb off = Capture("ssao-off");
    // The flag is restored so the manager is left with occlusion on after the test.
    manager.effectFlags |= RenderingMan::kAmbientOcclusion;

    // The sky: the top left of the view, beside the house.
    const Box sky{0, 0, on.width / 5, on.height / 5};
    // The sky box is the top-left fifth of the view in each direction; a mean change below 0.5
    // means occlusion left it alone.
    EXPECT_LT(MeanDifference(on, off, sky), 0.5) << "the occlusion changed the sky";
    // Darker somewhere (corners and creases), never lighter.
    std::size_t darker = 0, lighter = 0;
    for (unsigned y = 0; y < on.height; ++y)
        for (unsigned x = 0; x < on.width; ++x) {
            const int a = on.at(x, y)[0] + on.at(x, y)[1] + on.at(x, y)[2];
            const int b = off.at(x, y)[0] + off.at(x, y)[1] + off.at(x, y)[2];
            // Channel sums are compared with a margin of 24. With 800 x 600 = 480000 pixels, more
            // than 2400 must darken and fewer than 480 may lighten.
            darker += a + 24 < b;
            lighter += a > b + 24;
        }
    const std::size_t total = std::size_t(on.width) * on.height;
    EXPECT_GT(darker, total / 200) << "no corner darkened";
    EXPECT_LT(lighter, total / 1000) << "the occlusion lightened the scene";
}

// The composite pass's programs know the far-plane corners but neither
// "ptMat" nor "far": the corners still arrive.
TEST_F(SeasonFrameTest, AMaterialWithoutFarStillReceivesTheOtherConstants) {
    Render(1);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        "Tessarine/SsaoComposite", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    ASSERT_TRUE(material);
    material->load();
    Ogre::Pass* pass = material->getBestTechnique()->getPass(0);
    const Ogre::GpuProgramParametersSharedPtr vertex = pass->getVertexProgramParameters();
    const Ogre::GpuProgramParametersSharedPtr fragment = pass->getFragmentProgramParameters();
    ASSERT_EQ(fragment->_findNamedConstantDefinition("far"), nullptr);
    ASSERT_EQ(fragment->_findNamedConstantDefinition("ptMat"), nullptr);
    const Ogre::GpuConstantDefinition* corner = vertex->_findNamedConstantDefinition("farCorner0");
    ASSERT_NE(corner, nullptr);
    // Calls the listener directly with the occlusion pass id, as a render of that pass would,
    // instead of drawing a frame.
    GetRenderingMan().ssaoListener.notifyMaterialRender(SsaoListener::kOcclusionPassId, material);
    Ogre::Vector3 expected[4];
    SsaoListener::FarCorners(Camera().getProjectionMatrix(), expected);
    const float* value = vertex->getFloatPointer(corner->physicalIndex);
    // The tolerance is 0.1 % of the expected value, so a corner x of exactly 0 would have to match
    // exactly.
    EXPECT_NEAR(value[0], expected[0].x, 1e-3f * std::abs(expected[0].x));
    // The third component of the first far corner must lie on the far plane in view space, that is
    // at minus the far clip distance.
    EXPECT_NEAR(value[2], -Camera().getFarClipDistance(), 1e-3f * Camera().getFarClipDistance());
}

TEST_F(SeasonFrameTest, OcclusionFollowsTheShadowModes) {
    Ogre::Viewport* viewport = GetRenderingMan().FindViewport(kMainViewport);
    Ogre::CompositorInstance* ssao =
        Ogre::CompositorManager::getSingleton().getCompositorChain(viewport)->getCompositor("ssao");
    ASSERT_NE(ssao, nullptr);
    int& mode = Document().settings().renderingMode;
    // Mode 1 keeps occlusion while still, but once the camera moves the next frame is drawn as
    // mode 2 without it.
    mode = 1;
    GetRenderingMan().cameraMoving = true;
    GetRenderingMan().RenderView(kMainViewport, false);  // still drawn as mode 1
    EXPECT_TRUE(ssao->getEnabled());
    GetRenderingMan().RenderView(kMainViewport, false);  // mode 2: moving, no shadows
    EXPECT_FALSE(ssao->getEnabled());
    GetRenderingMan().cameraMoving = false;
    // Two still frames are drawn before occlusion is expected back on.
    GetRenderingMan().RenderView(kMainViewport, false);
    GetRenderingMan().RenderView(kMainViewport, false);
    EXPECT_TRUE(ssao->getEnabled());
    // Modes 3 and 4 have no occlusion, whether the camera is moving or not.
    for (int off : {3, 4}) {
        mode = off;
        GetRenderingMan().RenderView(kMainViewport, false);
        EXPECT_FALSE(ssao->getEnabled()) << "mode " << off;
    }
}

TEST_F(SeasonFrameTest, EachSeasonSetsItsMonthLeavesSnowAndPlantTextures) {
    RenderingMan& manager = GetRenderingMan();
    ASSERT_GE(manager.plantTable.size(), 4u) << "the plant table of the demo was not read";
    SceneSettings& settings = Document().settings();
    // Applying a season must move the date to day 1 of the season's month and keep the year and
    // the hour of the starting time.
    const double start = settings.time;
    const CalendarTime before = JulianDayToCalendar(start, settings.observerLongitude);

    // One row per season number: the leaf particle prefix expected, whether snow exists, the
    // resulting month, and the garden plant's texture suffix.
    struct Case {
        int season;
        const char* particles;  // prefix of the leaf systems, or null
        bool snow;
        int month;
        const char* textureSuffix;  // of the garden plant's texture, "" for its own
    };
    const Case cases[] = {
        {1, "##Spring", false, 4, "_fresh.png"},  {2, nullptr, false, 4, "_fresh.png"},
        {3, nullptr, false, 7, ""},               {4, "##Autumn", false, 10, "_autumn.png"},
        {5, nullptr, false, 10, "_autumn.png"},   {6, nullptr, true, 1, "_bare.png"},
        {7, nullptr, false, 1, "_bare.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("season " + std::to_string(c.season));
        frame_->ApplySeason(c.season);
        EXPECT_EQ(settings.season, c.season);
        // Exactly 8 spring systems exist only in season 1 and 8 autumn systems only in season 4;
        // e.g. season 2 has a null prefix, which compares as "" and expects 0 of both.
        EXPECT_EQ(CountObjects("ParticleSystem", "##Spring"), std::string(c.particles ? c.particles : "") == "##Spring" ? 8u : 0u);
        EXPECT_EQ(CountObjects("ParticleSystem", "##Autumn"), std::string(c.particles ? c.particles : "") == "##Autumn" ? 8u : 0u);
        EXPECT_EQ(CountObjects("BillboardSet", "FallenObjects") > 0, c.snow);
        // The snow billboard sets and the manager's fallenObjects count must agree with the snow
        // column.
        EXPECT_EQ(manager.fallenObjects > 0, c.snow);
        const CalendarTime date = JulianDayToCalendar(settings.time, settings.observerLongitude);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, 1);
        EXPECT_EQ(date.year, before.year);
        EXPECT_NEAR(date.hour, before.hour, 1e-4);
        const std::string texture = GardenPlantTexture();
        ASSERT_GT(texture.size(), 35u) << "the garden plant is no season material";
        // An empty suffix in the table means the plant shows its own texture, whose remainder
        // after the stored name is just ".png".
        EXPECT_EQ(texture.substr(35), c.textureSuffix[0] ? c.textureSuffix : ".png");
    }
    // A leaf system is the template's, fast-forwarded: leaves are in the air.
    frame_->ApplySeason(4);
    Ogre::ParticleSystem* leaves = Scene().getParticleSystem("##Autumn3");
    // More than 20 live particles right after applying the season shows the system was advanced,
    // not started empty.
    EXPECT_GT(leaves->getNumParticles(), 20u);

    // Winter to none: no snow, no leaves, every plant as it was.
    frame_->ApplySeason(6);
    frame_->ApplySeason(0);
    EXPECT_EQ(settings.season, 0);
    EXPECT_EQ(CountObjects("BillboardSet", "FallenObjects"), 0u);
    EXPECT_EQ(CountObjects("ParticleSystem", "##"), 0u);
    EXPECT_TRUE(manager.seasonMaterials.empty());
    for (const auto& [name, object] : Scene().getMovableObjects("Entity"))
        for (Ogre::SubEntity* sub : static_cast<Ogre::Entity*>(object)->getSubEntities()) {
            Ogre::Technique* fixed = sub->getMaterial()->getTechnique("fixed");
            if (!fixed || fixed->getPass(0)->getNumTextureUnitStates() == 0) continue;
            // Any underscore in a fixed technique's first texture name is taken as a leftover
            // season texture, so the check relies on the demo's own texture names having none.
            EXPECT_EQ(fixed->getPass(0)->getTextureUnitState(0)->getTextureName().find('_'), std::string::npos);
        }

    // A value beyond the table is kept and changes nothing.
    const double time = settings.time;
    // A season number beyond the table is stored as given, but the time stays the same and no snow
    // is made. The final Render checks that such a value still draws.
    frame_->ApplySeason(99);
    EXPECT_EQ(settings.season, 99);
    EXPECT_EQ(settings.time, time);
    EXPECT_EQ(CountObjects("BillboardSet", "FallenObjects"), 0u);
    Render(1);
}

TEST_F(SeasonFrameTest, TheFourSeasonsLookDifferentWherePlantsAreAndWinterBringsSnow) {
    // Mode 3 has no occlusion, so the pictures differ only by what the seasons change.
    Document().settings().renderingMode = 3;  // the plants' colours without shadow changes
    LookFrom(kGardenEye, kGardenTarget);
    std::vector<Rgb> pictures;
    // The pictures are stored in order, so indices 0 to 3 in the failure messages stand for
    // seasons 1, 3, 4 and 6.
    for (int season : {1, 3, 4, 6}) {
        frame_->ApplySeason(season);
        Render(2);
        pictures.push_back(Capture("season-" + std::to_string(season)));
    }
    const Box plants = Project(GardenPlants());
    ASSERT_FALSE(plants.Empty()) << "the garden plants are not in view";
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(MeanDifference(pictures[a], pictures[b], plants), 2.0) << "seasons " << a << " and " << b;

    // The terrace in front of the living room: white in winter, not in summer.
    const Box terrace = Project(Ogre::AxisAlignedBox(8.5f, -0.1f, 0.4f, 11.0f, 0.3f, 2.6f));
    ASSERT_FALSE(terrace.Empty());
    EXPECT_GT(WhiteShare(pictures[3], terrace), 0.5) << "no snow on the terrace";
    EXPECT_LT(WhiteShare(pictures[1], terrace), 0.2);
}

// The simple rendering mode has no occlusion; a rebuild of the rendering
// applies the season again to the scene made anew.
TEST_F(SeasonFrameTest, ARebuildIntoTheSimpleModeDropsTheOcclusionAndKeepsTheSeason) {
    frame_->ApplySeason(6);
    const std::size_t billboards = GetRenderingMan().fallenObjects;
    // Winter makes well over 1000 fallen-object billboards; the same count must exist after the
    // rebuild.
    ASSERT_GT(billboards, 1000u);
    // The simple mode is set only while the rebuild runs, then reset so the app's setting is back
    // to 0 for the rest of the run.
    wxGetApp().simpleRendering = 1;
    frame_->RebuildRendering();
    // Rendering is paused after the rebuild, and the test draws its single frame itself at the
    // end.
    frame_->renderingPaused = true;
    wxGetApp().simpleRendering = 0;
    ASSERT_TRUE(frame_->IsDocumentOpen());
    Ogre::Viewport* viewport = GetRenderingMan().FindViewport(kMainViewport);
    Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
    EXPECT_FALSE(compositors.hasCompositorChain(viewport) &&
                 compositors.getCompositorChain(viewport)->getCompositor("ssao"))
        << "an occlusion compositor in the simple mode";
    EXPECT_FALSE(GetRenderingMan().effectFlags & RenderingMan::kAmbientOcclusion);
    EXPECT_EQ(Document().settings().season, 6);
    EXPECT_EQ(GetRenderingMan().fallenObjects, billboards);
    EXPECT_GT(CountObjects("BillboardSet", "FallenObjects"), 0u);
    EXPECT_EQ(GardenPlantTexture().substr(35), "_bare.png");
    Render(1);
}

// A main.cfg whose season is not one of the table's: the scene opens as it
// is, the value is kept, and nothing of a season is made.
TEST_F(SeasonFrameTest, ASeasonOfNinetyNineInMainCfgOpensTheSceneUnchanged) {
    // A fresh folder is used: remove_all first so files from an earlier run are not zipped again.
    const std::string folder = ProgramDirectory() + "season_images/season99";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Unpacks the demo package, sets the Season line of main.cfg to 99, confirms the line exists
    // and zips the folder as season99.zts beside it. The chain of && makes the status 0 only when
    // every step worked.
    const std::string command = "cd '" + folder + "' && unzip -q '" + ProgramDirectory() +
                                "Viewer.zts' && sed -i 's/^Season=.*/Season=99/' main.cfg"
                                " && grep -q '^Season=99' main.cfg && zip -q -r ../season99.zts .";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Opens the modified package through the frame's normal open path, so the season is read from
    // main.cfg rather than applied with ApplySeason.
    frame_->OpenFile(wxString::FromUTF8(folder + "/../season99.zts"));
    ASSERT_TRUE(frame_->IsDocumentOpen());
    EXPECT_EQ(Document().settings().season, 99);
    EXPECT_EQ(CountObjects("ParticleSystem", "##"), 0u);
    EXPECT_EQ(CountObjects("BillboardSet", "FallenObjects"), 0u);
    frame_->renderingPaused = true;
    Render(1);
}

}  // namespace
