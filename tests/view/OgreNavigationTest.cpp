// Navigation driven through the engine camera and collision data gathered
// from engine meshes: the same path the view takes, without a window.

#include "CameraNavigation.h"
#include "CameraNavigationHost.h"
#include "OgreHeadless.h"
#include "SwitchCollisionTree.h"
#include "UpdateNavigation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Host that hands fixed input, settings and a clock to UpdateNavigation, while the camera and ray
// tracer go to the CameraNavigationHost base; collision comes from the slot given here, and the
// rotation test passes nullptr so it runs with no collision data.
class EngineHost : public CameraNavigationHost {
 public:
  EngineHost(Ogre::Camera& camera, RayTrace& rays, const CollisionSlot* slot)
      : CameraNavigationHost(camera, rays), slot_(slot) {}

  const CollisionSlot* CurrentCollision() override { return slot_; }
  double Now() override { return now; }
  NavigationInput PollInput() override { return input; }
  NavigationSettings Settings() override { return settings; }
  void SetCameraMoving(bool) override {}
  void SetTimeScale(float) override {}
  void SetSunAzimuth(double) override {}
  // Records the camera's derived position so a test can check that the last stored pose is the one
  // the camera ended at.
  void StoreCameraInDocument() override { stored = camera_.getDerivedPosition(); }
  void AdvanceSceneClock(double) override {}
  void UpdateEnvironment() override {}

  // Runs frames of 0.1 s.
  void Run(NavigatorState& state, int frames) {
    // The clock moves before each call, so the first frame already sees a 0.1 s step from the
    // lastFrameTime of 1.0 set in SetUp; 30 frames cover 3 s.
    for (int i = 0; i < frames; ++i) {
      now += 0.1;
      UpdateNavigation(*this, state);
    }
  }

  // Starts equal to state_.lastFrameTime in SetUp, so time steps are measured from the same
  // origin.
  double now = 1.0;
  NavigationInput input;
  NavigationSettings settings;
  Ogre::Vector3 stored;

 private:
  const CollisionSlot* slot_;
};

class EngineNavigation : public OgreHeadless {
 protected:
  void SetUp() override {
    camera_ = scene_->createCamera("MainCamera");
    camera_->setFOVy(Ogre::Radian(1.0471975803375244f));
    camera_->setAspectRatio(16.0f / 9.0f);
    node_ = scene_->getRootSceneNode()->createChildSceneNode("MainCameraNode");
    node_->attachObject(camera_);
    state_.lastFrameTime = 1.0;
    UpdateSpeeds(state_, 0, 200.0);
    settings_.windowWidth = 1280;
    settings_.windowHeight = 720;
    // Matches the camera height of 170 above the floor at y 0 in the wall test, which expects y to
    // stay at 170 while walking.
    settings_.eyeHeight = 170;
  }
  void TearDown() override {
    // thread_ is only set once a test has called BuildSet; waiting lets a tree build end before
    // the cameras and the engine are torn down.
    if (thread_) thread_->WaitWhileProcessingEvents({});
    scene_->destroyAllCameras();
    OgreHeadless::TearDown();
  }

  Ogre::Entity* Quad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c,
                     const Ogre::Vector3& d) {
    // Two triangles, (a,b,c) and (a,c,d), sharing the a–c diagonal; placed at the origin so the
    // corner points are world coordinates.
    return Place(MakeMesh({Sub{false, {a, b, c, d}, {0, 1, 2, 0, 2, 3}, {}}}), Ogre::Vector3::ZERO);
  }

  // Gathers the entities into set 0 and waits for its tree.
  void BuildSet(const std::vector<Ogre::Entity*>& entities) {
    std::vector<CollisionSource> sources;
    for (Ogre::Entity* e : entities) sources.push_back({e, nullptr});
    SwitchCollisionTree(thread_, nullptr, slot_, 0, sources, 1000.0f, {});
    // ASSERT_TRUE in a void helper only returns from the helper, so a test that calls BuildSet
    // still runs after a failed build.
    thread_->WaitWhileProcessingEvents([] {});
    ASSERT_TRUE(slot_.IsReady());
  }

  Ogre::Camera* camera_ = nullptr;
  Ogre::SceneNode* node_ = nullptr;
  CollisionSlot slot_;
  std::unique_ptr<KDTreeBuildingThread> thread_;
  RayTrace rays_;
  NavigatorState state_;
  NavigationSettings settings_;
};

// Floor at y 0 and a wall across at z -300; walking forward from z 0 for 3 s must stop at z -292,
// 8 units in front of the wall.
TEST_F(EngineNavigation, WalkingIntoAWallOfAnEngineMeshStopsHitDepthShortOfIt) {
  BuildSet({Quad({-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}),
            Quad({-2000, 0, -300}, {2000, 0, -300}, {2000, 400, -300}, {-2000, 400, -300})});
  node_->setPosition(0, 170, 0);
  EngineHost host(*camera_, rays_, &slot_);
  host.settings = settings_;
  host.settings.moveMode = 1;
  host.input.hasFocus = true;
  host.input.keyW = true;
  host.Run(state_, 30);
  EXPECT_NEAR(node_->getPosition().z, -292.0f, 1e-2);
  EXPECT_NEAR(node_->getPosition().y, 170.0f, 1e-3);
  EXPECT_EQ(host.stored, camera_->getDerivedPosition());
}

// No collision slot; 100 frames (10 s) of pitching up with a turn held must end 0.001 rad short of
// straight up, with the view's up vector still pointing upward.
TEST_F(EngineNavigation, UpArrowStopsShortOfVerticalWithTheEnginesRotations) {
  EngineHost host(*camera_, rays_, nullptr);
  host.settings = settings_;
  host.input.hasFocus = true;
  host.input.up = true;
  host.input.keyA = true;  // turning at the same time must not disturb the limit
  host.Run(state_, 100);
  const Ogre::Vector3 dir = camera_->getDerivedDirection();
  EXPECT_NEAR(dir.angleBetween(Ogre::Vector3::UNIT_Y).valueRadians(), 0.001f, 2e-4);
  EXPECT_GT(camera_->getDerivedUp().y, 0.0f) << "the view did not flip over";
}

// The camera starts at (0,300,400) looking at the origin, which is sqrt(300²+400²) = 500 from it;
// that is why every frame of the orbit must keep 500 between camera and pivot.
TEST_F(EngineNavigation, CtrlRightDragOrbitsThePickedPivotWhileFacingIt) {
  BuildSet({Quad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100})});
  node_->setPosition(0, 300, 400);
  node_->lookAt(Ogre::Vector3(0, 0, 0), Ogre::Node::TS_WORLD);
  EngineHost host(*camera_, rays_, &slot_);
  host.settings = settings_;

  // Right-down with Ctrl at the centre of the view.
  SetPivot(state_, PickPivotThroughViewport(rays_, &slot_, *camera_, 0.5f, 0.5f));
  ASSERT_TRUE(state_.HasPivot());
  EXPECT_NEAR(state_.pivot.x, 0.0, 1e-2);
  EXPECT_NEAR(state_.pivot.y, 0.0, 1e-2);
  EXPECT_NEAR(state_.pivot.z, 0.0, 1e-2);
  // The anchor is the centre of the 1280×720 window where the pick was made; the pointer sits 200
  // to the right and 60 above it.
  state_.anchorX = 640;
  state_.anchorY = 360;

  host.input.hasCapture = true;
  host.input.rightButton = true;
  host.input.ctrl = true;
  host.input.mouseX = 640 + 200;
  host.input.mouseY = 360 - 60;
  // Taken once before the loop so every frame is checked against the same point.
  const Ogre::Vector3 pivot = ToOgre(state_.pivot);
  for (int i = 0; i < 30; ++i) {
    host.Run(state_, 1);
    const Ogre::Vector3 toPivot = pivot - camera_->getDerivedPosition();
    EXPECT_LT(camera_->getDerivedDirection().angleBetween(toPivot).valueRadians(), 1e-3) << i;
    EXPECT_NEAR(toPivot.length(), 500.0f, 0.05f) << i;
  }
  // After 30 frames the orbit must have carried the camera more than 50 units from where it
  // started.
  EXPECT_GT(camera_->getDerivedPosition().distance(Ogre::Vector3(0, 300, 400)), 50.0f);

  // A pick on the empty sky leaves no pivot, and the drag then does nothing.
  node_->lookAt(Ogre::Vector3(0, 1000, 0), Ogre::Node::TS_WORLD);
  SetPivot(state_, PickPivotThroughViewport(rays_, &slot_, *camera_, 0.5f, 0.5f));
  EXPECT_FALSE(state_.HasPivot());
  const Ogre::Vector3 before = node_->getPosition();
  const Ogre::Quaternion turned = node_->getOrientation();
  host.Run(state_, 3);
  EXPECT_EQ(node_->getPosition(), before);
  EXPECT_EQ(node_->getOrientation(), turned);
  // The drag still sets this state even though, with no pivot, neither position nor orientation
  // changes.
  EXPECT_EQ(state_.navigationState, 1);
  // With no collision slot the pick returns an empty optional, not a point.
  EXPECT_FALSE(PickPivotThroughViewport(rays_, nullptr, *camera_, 0.5f, 0.2f).has_value());
}

}  // namespace
