/*
 * Drives UpdateNavigation through a host with no window that keeps a camera pose, applies moves to
 * it, and records in order the calls the navigation makes. Every probe returns the largest finite
 * float, so walls, floors and ceilings never stop a move and only time and input decide the
 * result. The tests trace the first frame, the 0.1 s cap on long frames, the restart after Reset,
 * and the Ctrl-drags that turn the sun and set the time scale.
 */
#include "CameraNavigation.h"
#include "UpdateNavigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view without window: records what the navigation asks of it.
struct RecordingHost : INavigationHost {
  // Read by Now; each test sets it before calling UpdateNavigation to choose the frame's time.
  double now = 0;
  NavigationInput input;
  NavigationSettings settings;
  CameraPose pose;
  std::vector<std::string> calls;
  // -1 until AdvanceSceneClock is first called, so a test can tell "never advanced" apart from an
  // advance of 0.
  double clockDt = -1;
  float timeScale = 1;
  double sunAzimuth = 0;
  bool cameraMoving = false;

  double Now() override { return now; }
  NavigationInput PollInput() override { return input; }
  // Copies the current sunAzimuth in first, so an azimuth set by SetSunAzimuth in one frame is
  // what the next frame reads.
  NavigationSettings Settings() override {
    settings.sunAzimuth = sunAzimuth;
    return settings;
  }
  CameraPose GetCameraPose() override { return pose; }
  // Yaw is multiplied on the left, about the world Y axis, and pitch on the right, about the
  // camera's own X axis, so turning never tilts the horizon.
  void MoveCamera(const Vec3& position, double pitch, double yaw) override {
    calls.push_back("move");
    pose.position = position;
    pose.orientation = Quat::FromAngleAxis(yaw, {0, 1, 0}) * pose.orientation *
                       Quat::FromAngleAxis(pitch, {1, 0, 0});
  }
  void SetCameraMoving(bool moving) override { cameraMoving = moving; }
  void SetTimeScale(float scale) override { timeScale = scale; }
  void SetSunAzimuth(double azimuth) override {
    calls.push_back("sun");
    sunAzimuth = azimuth;
  }
  void StoreCameraInDocument() override { calls.push_back("store"); }
  void AdvanceSceneClock(double dt) override {
    calls.push_back("clock");
    clockDt = dt;
  }
  void UpdateEnvironment() override { calls.push_back("environment"); }
  // The largest finite float: no probe ever hits anything.
  float WallProbe(const Vec3&, const Vec3&, double) override { return 3.4028235e38f; }
  float FloorProbe(const Vec3&, const Vec3&) override { return 3.4028235e38f; }
  float CeilingProbe(const Vec3&, const Vec3&) override { return 3.4028235e38f; }
};

// First frame at 5.0 has no previous time: nothing moves, the clock advances by 0 and
// lastFrameTime becomes 5.0. At 5.05 the camera goes to z -10. After the 1.95 s stall it reaches
// only z -30: the step is capped at 0.1 s, and 0.05 s gave 10, so 0.1 s gives 20.
TEST(UpdateNavigation, FirstFrameMovesNothingAndLongFramesAdvanceByATenth) {
  RecordingHost host;
  host.settings.windowHeight = 720;
  host.input.hasFocus = true;
  host.input.keyW = true;
  NavigatorState state;
  UpdateSpeeds(state, 0, 200.0);

  host.now = 5.0;
  UpdateNavigation(host, state);
  EXPECT_EQ(host.pose.position.z, 0.0);
  // Even a frame that moves nothing stores the camera, advances the clock and updates the
  // environment, in that order.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"store", "clock", "environment"}));
  EXPECT_EQ(host.clockDt, 0.0);
  EXPECT_FALSE(host.cameraMoving);
  EXPECT_EQ(state.navigationState, 1);
  EXPECT_EQ(state.lastFrameTime, 5.0);

  host.calls.clear();
  host.now = 5.05;
  UpdateNavigation(host, state);
  EXPECT_NEAR(host.pose.position.z, -10.0, 1e-9);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"move", "store", "clock", "environment"}));
  EXPECT_TRUE(host.cameraMoving);
  EXPECT_EQ(state.navigationState, 2);

  host.now = 7.0;  // a 1.95 s stall
  UpdateNavigation(host, state);
  EXPECT_NEAR(host.pose.position.z, -30.0, 1e-9);
  EXPECT_NEAR(host.clockDt, 0.1, 1e-12);
}

// After Reset, lastFrameTime is back at -1, so the frame at 9.0 is treated as a first frame and
// the 7.95 s gap moves nothing.
TEST(UpdateNavigation, ReleasingTheRenderingRestartsTheTimeStep) {
  RecordingHost host;
  host.input.hasFocus = true;
  host.input.keyW = true;
  NavigatorState state;
  UpdateSpeeds(state, 0, 200.0);
  state.fallSpeed = 30;
  host.now = 1.0;
  UpdateNavigation(host, state);
  host.now = 1.05;
  UpdateNavigation(host, state);
  state.Reset();
  EXPECT_EQ(state.lastFrameTime, -1.0);
  EXPECT_EQ(state.fallSpeed, 0.0f);
  EXPECT_EQ(state.moveSpeed, 1.0);
  UpdateSpeeds(state, 0, 200.0);
  const double z = host.pose.position.z;
  host.now = 9.0;
  UpdateNavigation(host, state);
  EXPECT_EQ(host.pose.position.z, z);
}

// The pointer's X offset of -72 over a 0.1 s frame adds 0.2617994 × 0.1 to the azimuth. The
// environment is updated right after the sun moves and again at the end of the frame.
TEST(UpdateNavigation, SunDragUpdatesTheEnvironmentAtOnceAndAgainAtTheEnd) {
  RecordingHost host;
  host.settings.windowHeight = 720;
  host.sunAzimuth = 0.5;
  host.input.hasCapture = true;
  host.input.leftButton = host.input.ctrl = host.input.shift = true;
  host.input.mouseX = -72;
  NavigatorState state;
  state.lastFrameTime = 1.0;
  host.now = 1.1;
  UpdateNavigation(host, state);
  EXPECT_NEAR(host.sunAzimuth, 0.5 + 0.2617994 * 0.1, 1e-9);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"sun", "environment", "store", "clock", "environment"}));

  // Same pointer offset without Shift now sets the time scale instead of the sun.
  host.input.shift = false;  // Ctrl + left: the time scale follows the drag
  host.now = 1.2;
  UpdateNavigation(host, state);
  EXPECT_FLOAT_EQ(host.timeScale, -1200.0f);
}

}  // namespace
