/*
 * Runs one navigation frame. It takes the time step, pose, input and settings from the host, lets
 * ComputeNavigation decide, and then applies each optional result through the host.
 */
#include "UpdateNavigation.h"

#include "CameraNavigation.h"

void UpdateNavigation(INavigationHost& host, NavigatorState& state) {
  const double now = host.Now();
  NavigationFrame frame;
  frame.dt = NavigationTimeStep(state.lastFrameTime, now);
  frame.pose = host.GetCameraPose();
  frame.input = host.PollInput();
  frame.settings = host.Settings();

  const NavigationStep step = ComputeNavigation(frame, state, host);
  if (step.timeScale) host.SetTimeScale(*step.timeScale);
  if (step.sunAzimuth) {
    host.SetSunAzimuth(*step.sunAzimuth);
    host.UpdateEnvironment();
  }
  if (step.moved) host.MoveCamera(step.position, step.pitch, step.yaw);
  // Called on every frame, so a frame without movement clears the moving flag.
  host.SetCameraMoving(step.moved);

  host.StoreCameraInDocument();
  host.AdvanceSceneClock(frame.dt);
  host.UpdateEnvironment();
  // `now` was taken at the start, so the next time step spans from the start of this frame.
  state.lastFrameTime = now;
}
