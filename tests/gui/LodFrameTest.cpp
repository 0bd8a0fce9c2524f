// Levels of detail, culling, drawn edges and lamp glow in the real frame on
// the demo package. Frames are drawn through the view's own frame step, with
// the navigation state set by the test (the navigation update is held off as
// during an open, so that the state stays as set).
#include <OgreCamera.h>
#include <OgreCompositorManager.h>
#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/event.h>

#include "EntityData.h"
#include "IQxView.h"
#include "MainFrame.h"
#include "OpenFrameTest.h"
#include "QxData.h"
#include "RenderingMan.h"
#include "WorkspaceFiles.h"

namespace {

constexpr int kNoReduction = 4;  // "1 (no reduction)"
constexpr int kReductionThree = 2;  // "3"
constexpr int kMenuReductionThree = 1013;
constexpr int kMenuNoReduction = 1015;

class LodFrameTest : public OpenFrameTest {
protected:
    void SetUp() override {
        OpenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        Document().settings().renderingMode = 3;  // shadows off: frames differ by what is drawn only
    }

    QxData& Document() { return *frame_->document(); }
    EntityListener& Listener() { return Document().entityListener(); }

    // One frame of the view in the given navigation state.
    void Frame(int navigationState) {
        frame_->opening = true;
        frame_->renderingPaused = false;
        frame_->view()->SetNavigationState(navigationState);
        frame_->view()->RenderFrame();
        frame_->renderingPaused = true;
        frame_->opening = false;
    }

    std::vector<Ogre::Entity*> Entities() {
        std::vector<Ogre::Entity*> entities;
        for (EntityPlacement& placement : Document().CurrentSet()->entities)
            if (placement.node && placement.node->numAttachedObjects() > 0)
                entities.push_back(static_cast<Ogre::Entity*>(placement.node->getAttachedObject(0)));
        return entities;
    }

    Ogre::Entity* EntityOf(const std::string& meshName) {
        for (EntityPlacement& placement : Document().CurrentSet()->entities)
            if (placement.meshName == meshName && placement.node)
                return static_cast<Ogre::Entity*>(placement.node->getAttachedObject(0));
        ADD_FAILURE() << "no entity of " << meshName;
        return nullptr;
    }

    // Moves the camera `metres` back from its place along its view.
    void StepBack(float metres) {
        Ogre::Camera* camera = Document().camera();
        Ogre::SceneNode* node = camera->getParentSceneNode();
        node->setPosition(node->getPosition() - camera->getDerivedDirection() * metres);
    }

    // A View › Polygon Reduction item, chosen as from the menu.
    void ChooseReduction(int commandId) {
        wxCommandEvent event(wxEVT_MENU, commandId);
        event.SetEventObject(frame_);
        frame_->ProcessWindowEvent(event);
    }

    unsigned Culled() {
        const EntityListener::Counts& c = Listener().counts();
        return c.tooSmall + c.occluded + c.retired;
    }
};

TEST_F(LodFrameTest, EveryEntityCarriesItsLevelsAndTheListener) {
    unsigned withLevels = 0;
    for (Ogre::Entity* entity : Entities()) {
        EXPECT_EQ(entity->getListener(), &Listener());
        const EntityData* data = FindEntityData(*entity);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->lastLevels.size(), entity->getMesh()->getNumSubMeshes());
        if (entity->getMesh()->getNumLodLevels() == 4) ++withLevels;
    }
    EXPECT_EQ(withLevels, Entities().size());
    EXPECT_TRUE(FindEntityData(*EntityOf("FZKHouse_Edges"))->lineMesh);
    EXPECT_TRUE(FindEntityData(*EntityOf("GardenBillboards"))->billboards);
}

TEST_F(LodFrameTest, NoReductionCullsNothingAndShowsLevelZeroWhileMoving) {
    StepBack(60);
    // With reduction "3" the far, moving view culls small things and shows
    // coarser levels: the comparison below can fail.
    ChooseReduction(kMenuReductionThree);
    ASSERT_EQ(Document().settings().reductionLevel, kReductionThree);
    Listener().ResetCounts();
    Frame(kNavigationMoving);
    EXPECT_GT(Culled(), 0u);
    unsigned coarse = 0;
    for (Ogre::Entity* entity : Entities()) coarse += entity->getCurrentLodIndex() > 0 ? 1 : 0;
    EXPECT_GT(coarse, 0u);

    ChooseReduction(kMenuNoReduction);
    ASSERT_EQ(Document().settings().reductionLevel, kNoReduction);
    Listener().ResetCounts();
    Frame(kNavigationMoving);
    EXPECT_EQ(Culled(), 0u);
    EXPECT_GT(Listener().counts().drawn, 0u);
    for (Ogre::Entity* entity : Entities()) EXPECT_EQ(entity->getCurrentLodIndex(), 0) << entity->getMesh()->getName();

    // The still camera shows full detail whatever the setting.
    Document().settings().reductionLevel = kReductionThree;
    Frame(kNavigationMoving);
    Frame(kNavigationStopped);
    for (Ogre::Entity* entity : Entities()) EXPECT_EQ(entity->getCurrentLodIndex(), 0) << entity->getMesh()->getName();
}

TEST_F(LodFrameTest, EdgeModeOneHidesEdgesWhileMovingAndShowsThemInTheFirstStillFrame) {
    Document().settings().edgeMode = 1;
    Document().settings().reductionLevel = kNoReduction;  // the same faces in both frames
    Ogre::Entity* edges = EntityOf("FZKHouse_Edges");
    Frame(kNavigationMoving);
    EXPECT_FALSE(edges->isVisible());
    unsigned width = 0, height = 0;
    const std::vector<int> moving = ViewBrightness(width, height);
    Frame(kNavigationStopped);
    EXPECT_TRUE(edges->isVisible());
    EXPECT_EQ(frame_->view()->GetNavigationState(), kNavigationIdle);
    const std::vector<int> still = ViewBrightness(width, height);
    GetRenderingMan().FindViewport("MainViewport")->getTarget()->writeContentsToFile(ProgramDirectory() + "edges-still.png");
    // The drawn edges are dark lines: the still frame has many darker pixels
    // and hardly any brighter one.
    std::size_t darker = 0, brighter = 0;
    for (std::size_t i = 0; i < still.size(); ++i) {
        if (still[i] + 30 < moving[i]) ++darker;
        if (still[i] > moving[i] + 30) ++brighter;
    }
    EXPECT_GT(darker, still.size() / 500);
    EXPECT_LT(brighter * 10, darker + 10);

    Document().settings().edgeMode = 2;
    Frame(kNavigationStopped);
    EXPECT_FALSE(edges->isVisible());
}

TEST_F(LodFrameTest, AnEntityUnderTwoAndAHalfPixelsIsSkippedWithTheCameraStill) {
    Document().settings().reductionLevel = kReductionThree;
    Ogre::Entity* lamp = EntityOf("DeskLamp");
    Ogre::Entity* house = EntityOf("FZKHouse");
    // Far enough for the desk lamp to shrink below 2.5 pixels while the house
    // still spans many.
    Ogre::Camera* camera = Document().camera();
    const Ogre::Vector3 lampCentre = lamp->getWorldBoundingSphere(true).getCenter();
    const float width = float(GetRenderingMan().FindViewport("MainViewport")->getTarget()->getWidth());
    const float radius = lamp->getWorldBoundingSphere(true).getRadius();
    const float fov = Document().settings().home.fieldOfView;
    // u = 2r / (2 d tan(fov/2) / width) = 2 at distance d:
    const float distance = radius * width / (2 * std::tan(fov / 2));
    camera->getParentSceneNode()->setPosition(lampCentre - camera->getDerivedDirection() * distance);
    Listener().ResetCounts();
    Frame(kNavigationStopped);
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_TRUE(house->isVisible());
    EXPECT_GT(Listener().counts().tooSmall, 0u);
    // A little nearer than 2.5 pixels it is drawn again (unless the house hides it).
    camera->getParentSceneNode()->setPosition(lampCentre - camera->getDerivedDirection() * distance * 0.7f);
    Listener().ResetCounts();
    Frame(kNavigationStopped);
    EXPECT_TRUE(lamp->isVisible() || Listener().counts().occluded > 0);
}

TEST_F(LodFrameTest, LampMaterialsGlowAtNightOnly) {
    ASSERT_FALSE(GetRenderingMan().lampMaterials.empty());
    // Ambient occlusion darkens whatever it is drawn over, the glass of a
    // glowing bulb included: the glow is looked at without it.
    Ogre::Viewport* viewport = GetRenderingMan().FindViewport("MainViewport");
    if (Ogre::CompositorManager::getSingleton().hasCompositorChain(viewport))
        Ogre::CompositorManager::getSingleton().removeCompositor(viewport, "ssao");
    SceneSettings& settings = Document().settings();
    settings.renderingMode = 0;
    settings.autoLightSwitching = true;
    // Local noon and midnight at the scene's longitude.
    const double day = std::floor(settings.time - 0.5) + 0.5;  // midnight UTC
    const double zone = std::floor(std::abs(settings.observerLongitude) / 15 + 0.5) / 24.0;
    auto glow = [&] {
        const Ogre::MaterialPtr& lamp = GetRenderingMan().lampMaterials.front();
        return lamp->getTechnique(0)->getPass(0)->getSelfIllumination();
    };
    // Close to the floor lamp's shade, looking at it from inside the room.
    Ogre::Entity* lamp = EntityOf("FloorLamp");
    const Ogre::AxisAlignedBox box = lamp->getWorldBoundingBox(true);
    const Ogre::Vector3 shade(box.getCenter().x, box.getMaximum().y - 0.2f * box.getSize().y, box.getCenter().z);
    Ogre::Camera* camera = Document().camera();
    camera->getParentSceneNode()->setPosition(shade + Ogre::Vector3(1.6f, 0.2f, -1.2f));
    camera->getParentSceneNode()->setFixedYawAxis(true);
    camera->getParentSceneNode()->lookAt(shade, Ogre::Node::TS_WORLD);
    Ogre::RenderTarget* target = GetRenderingMan().FindViewport("MainViewport")->getTarget();
    // Near-white pixels in the middle third of the view, where the lamp is.
    auto whiteInTheMiddle = [&] {
        unsigned width = 0, height = 0;
        const std::vector<int> pixels = ViewBrightness(width, height);
        int white = 0;
        for (unsigned y = height / 3; y < 2 * height / 3; ++y)
            for (unsigned x = width / 3; x < 2 * width / 3; ++x) white += pixels[std::size_t(y) * width + x] >= 720 ? 1 : 0;
        return white;
    };
    settings.time = day + 0.5 - zone;
    frame_->view()->UpdateEnvironment();
    Frame(kNavigationStopped);
    EXPECT_EQ(glow(), Ogre::ColourValue(0, 0, 0, 1));
    target->writeContentsToFile(ProgramDirectory() + "lamps-at-noon.png");
    const int noon = whiteInTheMiddle();
    settings.time = day + 23.0 / 24.0 - zone;
    frame_->view()->UpdateEnvironment();
    Frame(kNavigationStopped);
    EXPECT_EQ(glow(), Ogre::ColourValue(1, 1, 1, 1));
    target->writeContentsToFile(ProgramDirectory() + "lamps-at-night.png");
    // The lamp's glass and shade glow white.
    const int night = whiteInTheMiddle();
    EXPECT_GT(night, noon + 20) << "white pixels at noon " << noon;
    // Every lamp material of the demo, and nothing else.
    for (const Ogre::MaterialPtr& material : GetRenderingMan().lampMaterials) {
        std::string authored = Document().LookUpAuthoredName(material->getName());
        for (char& c : authored) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(authored.find("mylamp"), std::string::npos) << material->getName();
    }
    EXPECT_GE(GetRenderingMan().lampMaterials.size(), 7u);
    target->writeContentsToFile(ProgramDirectory() + "lamps-at-night.png");
}

}  // namespace

