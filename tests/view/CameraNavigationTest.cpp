/*
 * Drives one navigation frame at a time through NavigationHarness, which holds a camera pose, the
 * navigator state, settings and a collision slot that TestScene geometry is built into. Each test
 * checks how keys and mouse drags move and turn the camera. Fly-mode cases cover speed levels, the
 * key table, drag rates and the pitch limit. Orbit cases pick a pivot with PivotPick and SetPivot
 * before dragging, and walk-mode cases (moveMode 1) cover walls, stairs, falls, jumps and
 * ceilings. The expected numbers assume 0.1 s frames and a default speed of 200 units/s.
 */
#include "NavigationHarness.h"
#include "PivotPick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Distance in the ground plane, leaving out height.
double Horizontal(const Vec3& v) { return std::hypot(v.x, v.z); }

TEST(UpdateSpeeds, LevelsScaleTheReferenceSpeed) {
  struct Case {
    int level;
    double factor;
  } cases[] = {{-3, 0.25}, {-2, 1.0 / 3}, {-1, 0.5}, {0, 1}, {1, 2}, {2, 3}, {5, 6}};
  for (const Case& c : cases) {
    NavigatorState state;
    UpdateSpeeds(state, c.level, 200.0);
    EXPECT_NEAR(state.moveSpeed, 200.0 * c.factor, 1e-9) << c.level;
    // Fall acceleration follows the move speed, but it is checked within 1e-4 rather than 1e-9.
    EXPECT_NEAR(state.fallAcceleration, 200.0 * c.factor, 1e-4) << c.level;
    // The turn speed, 0.2617994 rad/s or 15°/s, is the same at every level.
    EXPECT_DOUBLE_EQ(state.turnSpeed, 0.2617994);
  }
}

TEST(FlyMode, HoldingWForOneSecondMovesHorizontallyWhateverThePitch) {
  struct Case {
    int level;
    double distance;
  } levels[] = {{0, 200}, {-3, 50}, {2, 600}};
  for (const Case& c : levels) {
    for (double pitch : {0.0, 0.6, -1.2, 1.5}) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << " pitch " << pitch);
      NavigationHarness h;
      UpdateSpeeds(h.state, c.level, 200.0);
      h.pose = {{10, 50, -20}, Look(0.7, pitch)};
      NavigationInput in = Keys();
      in.keyW = true;
      h.Run(in, 10);
      const Vec3 moved = h.pose.position - Vec3{10, 50, -20};
      EXPECT_NEAR(Horizontal(moved), c.distance, 1e-4);
      // W keeps the height exactly, even at pitch 1.5, so moving forward in fly mode ignores the
      // pitch.
      EXPECT_EQ(moved.y, 0.0);
      // Along the view's heading, pitch unchanged.
      EXPECT_NEAR(moved.x / c.distance, -std::sin(0.7), 1e-6);
      // The polar angle, measured from straight up, stays π/2 − pitch, so W leaves the pitch
      // unchanged.
      EXPECT_NEAR(h.Polar(), M_PI / 2 - pitch, 1e-9);
      EXPECT_EQ(h.state.navigationState, 2);
    }
  }
}

TEST(FlyMode, KeyboardTableMovesAndTurnsTheCamera) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop press each key in turn.
    bool NavigationInput::*key;
    Vec3 move;       // expected move in one 0.1 s frame at 200 units/s, facing −Z
    double yaw;      // expected change of heading
    double pitch;    // expected change of pitch
  } cases[] = {
      {"left arrow", &NavigationInput::left, {-20, 0, 0}, 0, 0},
      {"right arrow", &NavigationInput::right, {20, 0, 0}, 0, 0},
      {"page up", &NavigationInput::pageUp, {0, 20, 0}, 0, 0},
      {"page down", &NavigationInput::pageDown, {0, -20, 0}, 0, 0},
      {"W", &NavigationInput::keyW, {0, 0, -20}, 0, 0},
      {"S", &NavigationInput::keyS, {0, 0, 20}, 0, 0},
      {"A", &NavigationInput::keyA, {}, 0.02617994, 0},
      {"D", &NavigationInput::keyD, {}, -0.02617994, 0},
      {"up arrow", &NavigationInput::up, {}, 0, 0.02617994},
      {"down arrow", &NavigationInput::down, {}, 0, -0.02617994},
  };
  // Every expected value is per 0.1 s frame: 200 units/s gives 20 units, and 0.2617994 rad/s gives
  // 0.02617994.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationHarness h;
    NavigationInput in = Keys();
    in.*(c.key) = true;
    h.Frame(in);
    EXPECT_NEAR((h.pose.position - c.move).Length(), 0.0, 1e-9);
    const Vec3 f = h.pose.orientation.Forward();
    // Heading from the forward vector: zero when facing −Z, positive when turning left as A does.
    EXPECT_NEAR(std::atan2(-f.x, -f.z), c.yaw, 1e-9);
    EXPECT_NEAR(std::asin(f.y), c.pitch, 1e-9);

    // Without the keyboard focus the same key does nothing.
    NavigationHarness unfocused;
    // hasFocus false gates the keyboard, so the same key on a fresh harness reports no move.
    in.hasFocus = false;
    EXPECT_FALSE(unfocused.Frame(in).moved);
  }
}

TEST(FlyMode, MouseDragRatesDependOnTheDistanceFromTheAnchor) {
  // Window height 720: k = 72 pixels per unit rate.
  struct Case {
    const char* name;
    bool left, right;
    int dx, dy;
    Vec3 move;
    double yaw, pitch;
  } cases[] = {
      {"left: forward and turn", true, false, -72, -144, {0, 0, -40}, 0.02617994, 0},
      {"right: turn and pitch", false, true, 36, -72, {}, -0.01308997, 0.02617994},
      {"both: up and sideways", true, true, 72, -144, {20, 40, 0}, 0, 0},
  };
  // With k = 72 a rate is offset / k. In the left drag, dy −144 gives rate 2, so forward 2 × 20 =
  // 40, and dx −72 turns left by 0.02617994. In the right drag, dx 36 turns right by half that and
  // dy −72 pitches up by 0.02617994. With both buttons held, the camera moves 20 sideways and 40
  // up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationHarness h;
    // Offsets are taken from the anchor, not from the last mouse position, which starts at 0;
    // otherwise the rates would come from 300 + dx.
    h.state.anchorX = 300;
    h.state.anchorY = 200;
    NavigationInput in;
    in.hasCapture = true;
    in.leftButton = c.left;
    in.rightButton = c.right;
    in.mouseX = 300 + c.dx;
    in.mouseY = 200 + c.dy;
    h.Frame(in);
    EXPECT_NEAR((h.pose.position - c.move).Length(), 0.0, 1e-9);
    const Vec3 f = h.pose.orientation.Forward();
    EXPECT_NEAR(std::atan2(-f.x, -f.z), c.yaw, 1e-8);
    EXPECT_NEAR(std::asin(f.y), c.pitch, 1e-8);
    EXPECT_EQ(h.state.lastMouseX, in.mouseX);
    EXPECT_EQ(h.state.lastMouseY, in.mouseY);

    NavigationHarness uncaptured;  // no capture: the mouse is not read
    in.hasCapture = false;
    EXPECT_FALSE(uncaptured.Frame(in).moved);
    EXPECT_EQ(uncaptured.state.lastMouseX, 0);
  }
}

TEST(FlyMode, CtrlLeftDragSetsTimeScaleAndWithShiftTurnsTheSun) {
  NavigationHarness h;
  h.settings.sunAzimuth = 1.0;
  NavigationInput in;
  in.hasCapture = true;
  in.leftButton = true;
  in.ctrl = true;
  in.mouseX = 36;  // dx = k / 2
  NavigationStep step = h.Frame(in);
  ASSERT_TRUE(step.timeScale.has_value());
  EXPECT_FLOAT_EQ(*step.timeScale, 600.0f);
  EXPECT_FALSE(step.sunAzimuth.has_value());
  // With Ctrl the left drag changes the time scale instead, and the camera does not move.
  EXPECT_FALSE(step.moved);

  // With Shift as well, the same drag turns the sun instead: rate 0.5 × 0.2617994 × 0.1 s ≈ 0.0131
  // is taken off the azimuth of 1.0, and no time scale is reported.
  in.shift = true;
  step = h.Frame(in);
  EXPECT_FALSE(step.timeScale.has_value());
  ASSERT_TRUE(step.sunAzimuth.has_value());
  EXPECT_NEAR(*step.sunAzimuth, 1.0 - 0.5 * 0.2617994 * 0.1, 1e-12);
  EXPECT_FALSE(step.moved);
}

TEST(Pitch, UpAndDownStopJustShortOfVertical) {
  for (bool up : {true, false}) {
    NavigationHarness h;
    NavigationInput in = Keys();
    (up ? in.up : in.down) = true;
    h.Run(in, 100);  // 10 s at 15°/s is far past vertical
    // The polar angle stops at 0.001 when looking up and at 3.1405928 when looking down, short of
    // 0 and π.
    EXPECT_NEAR(h.Polar(), up ? 0.001 : 3.1405928, 1e-9);
    // Holding on keeps it there; the view never flips over.
    h.Run(in, 5);
    EXPECT_NEAR(h.Polar(), up ? 0.001 : 3.1405928, 1e-9);
    // The up vector keeps a small positive y in both directions, so the view is never upside down.
    EXPECT_NEAR(h.pose.orientation.Up().y, std::sin(0.001), 1e-6);
  }
}

TEST(Orbit, CtrlRightDragCirclesThePivotWhileFacingIt) {
  NavigationHarness h;
  TestScene().Box({-20, -20, -20}, {20, 20, 20}).BuildInto(h.slot);
  const Vec3 eye{0, 60, 400};
  // Aim from (0, 60, 400) at (0, 20, 0), the centre of the box's top face.
  const Vec3 toCentre = (Vec3{0, 20, 0} - eye).Normalised();
  h.pose = {eye, Look(0, std::asin(toCentre.y))};
  // The pivot is picked once, from the forward ray; every drag frame afterwards circles that
  // point.
  SetPivot(h.state, PivotPick(h.rays, h.slot.QueryScene(), eye, h.pose.orientation.Forward()));
  ASSERT_TRUE(h.state.HasPivot());
  const Vec3 pivot = h.state.pivot;
  EXPECT_NEAR(pivot.y, 20.0, 1e-3);  // the ray grazes over the front onto the top
  const double radius = (eye - pivot).Length();

  NavigationInput in;
  in.hasCapture = true;
  in.rightButton = true;
  in.ctrl = true;
  in.mouseX = 150;
  in.mouseY = -40;
  // Every frame must move, face the pivot within 1e-6 rad and keep the radius within a millionth
  // of its length.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(h.Frame(in).moved);
    const Vec3 toPivot = pivot - h.pose.position;
    EXPECT_LT(h.pose.orientation.Forward().AngleTo(toPivot), 1e-6) << i;
    EXPECT_NEAR(toPivot.Length(), radius, 1e-6 * radius) << i;
  }
  EXPECT_GT((h.pose.position - eye).Length(), 100.0) << "the camera went round";

  // Dragged far upwards the orbit stops short of the top and keeps facing.
  in.mouseY = 5000;
  h.Run(in, 200);
  // Short of the top here means 0.001 rad from vertical above the pivot, the same margin the pitch
  // limit keeps when looking up.
  EXPECT_NEAR((h.pose.position - pivot).AngleTo({0, 1, 0}), 0.001, 1e-6);
  EXPECT_LT(h.pose.orientation.Forward().AngleTo(pivot - h.pose.position), 1e-6);
}

TEST(Orbit, CtrlRightDragOnEmptySkyDoesNothing) {
  NavigationHarness h;
  TestScene().Floor(0, -100, 100, -100, 100).BuildInto(h.slot);
  h.pose = {{0, 50, 0}, Look(0.3, 0.4)};  // looking up into the sky
  // The forward ray misses the floor, so SetPivot leaves no pivot and an orbit drag has nothing to
  // circle.
  SetPivot(h.state, PivotPick(h.rays, h.slot.QueryScene(), h.pose.position, h.pose.orientation.Forward()));
  EXPECT_FALSE(h.state.HasPivot());
  NavigationInput in;
  in.hasCapture = true;
  in.rightButton = true;
  in.ctrl = true;
  in.mouseX = 150;
  in.mouseY = -40;
  const CameraPose before = h.pose;
  const NavigationStep step = h.Frame(in);
  EXPECT_FALSE(step.moved);
  EXPECT_EQ(h.state.navigationState, 1);
  EXPECT_EQ((h.pose.position - before.position).Length(), 0.0);
}

// Walk mode over a floor at y = 0 with a wall at z = −300.
struct WalkRoom : NavigationHarness {
  WalkRoom() {
    // moveMode 1 switches to walking, with collision and gravity.
    settings.moveMode = 1;
    TestScene().Floor(0, -2000, 2000, -2000, 2000).WallZ(-300, -2000, 2000, 0, 400).BuildInto(slot);
    // The eye starts 170 above the floor, the height the walk tests expect to be kept.
    pose = {{0, 170, 0}, Look(0, 0)};
  }
};

TEST(WalkMode, WalkingIntoAWallStopsHitDepthShortOfIt) {
  WalkRoom h;
  NavigationInput in = Keys();
  in.keyW = true;
  for (int i = 0; i < 30; ++i) {
    h.Frame(in);
    // The wall is at −300 and the eye stops 8 short of it, so HitDepth is 8 here.
    ASSERT_GE(h.pose.position.z, -292.0 - 1e-3) << "never closer than HitDepth";
    ASSERT_NEAR(h.pose.position.y, 170.0, 1e-4);
  }
  EXPECT_NEAR(h.pose.position.z, -292.0, 1e-3);
  // Blocked forwards; along the wall the 45° ray still sees it 8·√2 away, so
  // the side step shrinks to what keeps HitDepth along that ray; away is free.
  in.keyW = false;
  in.right = true;
  h.Frame(in);
  EXPECT_NEAR(h.pose.position.x, 8.0 * std::sqrt(2.0) - 8.0, 1e-3);
  EXPECT_NEAR(h.pose.position.z, -292.0, 1e-3);
  in.right = false;
  in.keyS = true;
  h.Frame(in);
  // Backing away is not blocked: one frame of S moves the full 20, to −272.
  EXPECT_NEAR(h.pose.position.z, -272.0, 1e-3);
}

TEST(WalkMode, ShiftPassesThroughWallsButKeepsTheEyeHeight) {
  WalkRoom h;
  NavigationInput in = Keys();
  in.keyW = true;
  in.shift = true;
  h.Run(in, 30);
  // With Shift the wall at −300 is passed: 30 frames × 20 = 600, and the floor still holds the eye
  // at 170.
  EXPECT_NEAR(h.pose.position.z, -600.0, 1e-6);
  EXPECT_NEAR(h.pose.position.y, 170.0, 1e-4);
}

TEST(WalkMode, StairsUpSnapToEachStepAndLedgesFallWithGrowingSpeed) {
  NavigationHarness h;
  h.settings.moveMode = 1;
  // Ground for z > −100, then ten steps of 20 up, 40 deep, then a landing at
  // 200 that ends in a drop back to the ground at z = −800.
  TestScene scene;
  scene.Floor(0, -500, 500, -100, 500).Floor(0, -500, 500, -3000, -800);
  for (int i = 0; i < 10; ++i) {
    const double z0 = -100 - 40.0 * i;
    // Step i rises from 20 i to 20 (i + 1) at z0 = −100 − 40 i, and its tread runs 40 further back
    // from there.
    scene.WallZ(z0, -500, 500, 20.0 * i, 20.0 * (i + 1)).Floor(20.0 * (i + 1), -500, 500, z0 - 40, z0);
  }
  scene.Floor(200, -500, 500, -800, -500);
  scene.BuildInto(h.slot);
  auto groundAt = [](double z) {
    if (z > -100) return 0.0;
    // On the stairs the ground is 20 for each started 40 past −100: z = −145 gives ceil(45 / 40) =
    // 2, a height of 40.
    if (z > -500) return 20.0 * std::ceil((-100 - z) / 40.0);
    if (z > -800) return 200.0;
    return 0.0;
  };
  // From z = 5 in 10-unit frames, z runs −95, −105, … and never lands on an edge at −100 − 40 i,
  // where ceil could give either height.
  h.pose = {{0, 170, 5}, Look(0, 0)};  // frames end between step edges
  NavigationInput in = Keys();
  in.keyW = true;
  // At 100 units/s a 0.1 s frame moves 10, which makes four frames per 40-deep step.
  h.state.moveSpeed = 100;  // 10 units a frame: several frames per step

  double lastY = h.pose.position.y;
  while (h.pose.position.z > -790) {
    h.Frame(in);
    const double z = h.pose.position.z;
    EXPECT_NEAR(h.pose.position.y, groundAt(z) + 170, 1e-3) << "z " << z;
    EXPECT_GE(h.pose.position.y, lastY - 1e-3);
    lastY = h.pose.position.y;
  }
  EXPECT_NEAR(lastY, 370.0, 1e-3);

  // Off the edge: each frame drops further than the one before, until the
  // eye lands at its height above the ground.
  std::vector<double> drops;
  for (int i = 0; i < 40 && drops.size() < 100; ++i) {
    const double before = h.pose.position.y;
    h.Frame(in);
    if (before - h.pose.position.y > 1e-6) drops.push_back(before - h.pose.position.y);
  }
  ASSERT_GE(drops.size(), 3u);
  // The last drop is left out, because the landing frame stops at eye height and can fall less
  // than the frame before it.
  for (size_t i = 1; i + 1 < drops.size(); ++i) EXPECT_GT(drops[i], drops[i - 1]) << i;
  EXPECT_NEAR(h.pose.position.y, 170.0, 1e-3);
  EXPECT_EQ(h.state.fallSpeed, 0.0f);
}

TEST(WalkMode, PageUpLiftsTheEyeButGravityBringsItBack) {
  WalkRoom h;
  NavigationInput in = Keys();
  in.pageUp = true;
  h.Run(in, 5);
  // Five frames of Page Up lift the eye more than 30 above 170, despite gravity.
  EXPECT_GT(h.pose.position.y, 200.0);
  in.pageUp = false;
  h.Run(in, 50);
  EXPECT_NEAR(h.pose.position.y, 170.0, 1e-4);
  EXPECT_EQ(h.state.fallSpeed, 0.0f);
  EXPECT_FALSE(h.Frame(in).moved) << "standing still on the floor is a still frame";
  EXPECT_EQ(h.state.navigationState, 1);
}

TEST(WalkMode, JumpRisesAndLandsAtEyeHeight) {
  WalkRoom h;
  // Mode 0 ignores the jump. In mode 1 each call lowers the fall speed by 200 until it reaches
  // −400; a negative fall speed means rising.
  Jump(h.state, 0);
  EXPECT_EQ(h.state.fallSpeed, 0.0f) << "no jump in fly mode";
  Jump(h.state, 1);
  EXPECT_EQ(h.state.fallSpeed, -200.0f);
  Jump(h.state, 1);
  EXPECT_EQ(h.state.fallSpeed, -400.0f);
  Jump(h.state, 1);
  EXPECT_EQ(h.state.fallSpeed, -400.0f) << "already rising fast";
  // Starting the jump at −200, the eye rises above 220 during 40 frames and lands back at 170.
  h.state.fallSpeed = -200.0f;
  double top = 0;
  for (int i = 0; i < 40; ++i) {
    h.Frame(Keys());
    top = std::max(top, h.pose.position.y);
  }
  EXPECT_GT(top, 220.0);
  EXPECT_NEAR(h.pose.position.y, 170.0, 1e-4);
}

TEST(WalkMode, BothButtonsMoveVerticallyWithoutGravity) {
  WalkRoom h;
  h.state.fallSpeed = 55.0f;
  NavigationInput in;
  in.hasCapture = true;
  in.leftButton = in.rightButton = true;
  in.mouseY = -144;  // up at 2 × moveSpeed
  h.Frame(in);
  // 2 × 200 × 0.1 s = 40 up from 170 gives 210, and the fall speed of 55 is cleared instead of
  // applied.
  EXPECT_NEAR(h.pose.position.y, 210.0, 1e-9);
  EXPECT_EQ(h.state.fallSpeed, 0.0f);
}

TEST(WalkMode, StandingOnAFloorGivesStillFrames) {
  // Floors and eye heights whose sums are not exact in single precision: the
  // eye must settle instead of jittering by an ulp every frame.
  for (double floorY : {0.0, 13.37, -2.718, 101.1, 0.3}) {
    for (float eye : {1.7f, 1.55f, 1.0f, 170.0f}) {
      SCOPED_TRACE(testing::Message() << "floor " << floorY << " eye " << eye);
      NavigationHarness h;
      h.settings.moveMode = 1;
      h.settings.eyeHeight = eye;
      TestScene().Floor(floorY, -1000, 1000, -1000, 1000).BuildInto(h.slot);
      h.pose = {{0.3, floorY + eye + 5, 0.7}, Look(0, 0)};
      h.Run(Keys(), 30);
      EXPECT_NEAR(h.pose.position.y, floorY + eye, 1e-4);
      int still = 0;
      // A frame that reports no move counts as still, and all ten must be still.
      for (int i = 0; i < 10; ++i) still += !h.Frame(Keys()).moved;
      EXPECT_EQ(still, 10);
      EXPECT_EQ(h.state.navigationState, 1);
    }
  }
}

TEST(WalkMode, WithoutACollisionTreeWalksFreelyWithoutGravity) {
  struct Case {
    const char* name;
    bool buildEmpty;
  } cases[] = {{"set without collidable triangles", true}, {"tree not ready", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationHarness h;
    h.settings.moveMode = 1;
    if (c.buildEmpty) {
      // A scene with no geometry still builds a ready slot, one with nothing to collide with.
      TestScene().BuildInto(h.slot);
      ASSERT_TRUE(h.slot.IsReady());
    } else {
      TestScene().Floor(0, -2000, 2000, -2000, 2000).WallZ(-100, -2000, 2000, 0, 400).BuildInto(h.slot);
      // Marking the slot not ready leaves the wall at −100 built but unused.
      h.slot.ready.store(false);
    }
    h.pose = {{0, 170, 0}, Look(0, 0)};
    NavigationInput in = Keys();
    in.keyW = true;
    h.Run(in, 10);
    // Ten frames of 20 reach −200; in the second case this goes through the wall at −100, and no
    // gravity pulls the eye down.
    EXPECT_NEAR(h.pose.position.z, -200.0, 1e-9);
    EXPECT_NEAR(h.pose.position.y, 170.0, 1e-12);
    EXPECT_EQ(h.state.fallSpeed, 0.0f);
  }
}

// The floor rule only takes surfaces a person could step onto (at most half
// the eye height above the feet), and rising stops HitDepth below a ceiling.
TEST(WalkMode, FloorsWithinAStepAndCeilingsStopTheRise) {
  // Half the eye height is 85, so the 80 step is climbed to 80 + 170 = 250 and the 90 block is
  // not. A ceiling at 250 caps the eye at 250 − 8 = 242, and one at 230 caps it at 222. On the 60
  // step the eye would reach 230 under the slab but stays at 222.
  struct Case {
    const char* name;
    std::function<void(TestScene&)> scene;
    bool shift;
    bool keyW;
    bool pageUp;
    float jumpSpeed;      // initial fall speed, negative: a jump
    double expectedY;     // eye height at the end
    double highestY;      // the eye never rises above this
  } cases[] = {
      {"jump under a roof lands on the same floor",
       [](TestScene& t) { t.Floor(0, -2000, 2000, -2000, 2000).Floor(250, -2000, 2000, -2000, 2000); }, false,
       false, false, -400.0f, 170.0, 250.0 - 8.0},
      {"Page Up stops under the ceiling and gravity brings the eye back",
       [](TestScene& t) { t.Floor(0, -2000, 2000, -2000, 2000).Floor(230, -2000, 2000, -2000, 2000); }, false,
       false, true, 0.0f, 170.0, 222.0},
      {"Shift through a wall under low eaves ends on the terrace, not on the eaves",
       [](TestScene& t) {
         t.Floor(0, -2000, 2000, -300, 2000).WallZ(-300, -2000, 2000, 0, 400);
         // The eaves' top at 120 is more than 85 above the feet at 0, so the terrace at −20 is the
         // floor and the eye ends at −20 + 170 = 150.
         t.Floor(-20, -2000, 2000, -2000, -300).Box({-2000, 100, -600}, {2000, 120, -300});
       },
       true, true, false, 0.0f, 150.0, 170.0},
      {"a step of 80 is climbed at once",
       [](TestScene& t) { t.Floor(0, -2000, 2000, -100, 2000).Box({-2000, 0, -2000}, {2000, 80, -100}); }, true,
       true, false, 0.0f, 250.0, 250.0},
      {"a chest-high block is no step",
       [](TestScene& t) { t.Floor(0, -2000, 2000, -2000, 2000).Box({-2000, 0, -600}, {2000, 90, -100}); }, true,
       true, false, 0.0f, 170.0, 170.0},
      {"a step up under a low slab keeps the head HitDepth below it",
       [](TestScene& t) {
         t.Floor(0, -2000, 2000, -100, 2000).Box({-2000, 0, -2000}, {2000, 60, -100});
         t.Floor(230, -2000, 2000, -2000, -100);
       },
       true, true, false, 0.0f, 222.0, 222.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationHarness h;
    h.settings.moveMode = 1;
    TestScene scene;
    c.scene(scene);
    scene.BuildInto(h.slot);
    h.pose = {{0, 170, 0}, Look(0, 0)};
    h.state.fallSpeed = c.jumpSpeed;
    NavigationInput in = Keys();
    in.shift = c.shift;
    in.keyW = c.keyW;
    in.pageUp = c.pageUp;
    double top = h.pose.position.y;
    for (int i = 0; i < 60; ++i) {
      h.Frame(in);
      top = std::max(top, h.pose.position.y);
      // Page Up is released after eleven frames, so gravity can bring the eye back during the
      // remaining frames.
      if (i == 10) in.pageUp = false;
    }
    EXPECT_LE(top, c.highestY + 1e-3);
    EXPECT_NEAR(h.pose.position.y, c.expectedY, 1e-3);
  }
}

}  // namespace
