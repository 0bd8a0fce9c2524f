#pragma once
// Per-frame camera navigation in walk and fly modes, as a function of the
// camera pose, the polled input, the probe answers, the time step and the
// scene settings. No window or engine is involved.

#include "INavigationProbes.h"
#include "NavigationTypes.h"

#include <optional>

// Everything one navigation step reads besides the navigator's own state.
struct NavigationFrame {
  CameraPose pose;           // the camera's derived pose
  NavigationInput input;
  NavigationSettings settings;
  double dt = 0.0;           // seconds, already limited
};

// What one navigation step decided.
struct NavigationStep {
  bool moved = false;        // false: a still frame, the camera stays as it is
  Vec3 position;             // new camera node position
  double pitch = 0.0;        // to apply on the node in local space, radians
  double yaw = 0.0;          // to apply on the node in world space, radians
  Quat orientation;          // the camera orientation after pitch and yaw
  std::optional<float> timeScale;   // Ctrl + left drag sets the scene time scale
  std::optional<double> sunAzimuth; // Ctrl + Shift + left drag; the environment
                                    // update is due at once when set
};

// Movement and fall speed from the speed level: level L > 0 multiplies the
// reference speed by L + 1, L < 0 divides it by 1 − L.
void UpdateSpeeds(NavigatorState& state, int speedLevel, double movementSpeedRef);

// Longest frame the navigation advances by.
inline constexpr double kMaxNavigationStep = 0.1;

// Time step from the previous frame time (not positive: first frame → 0).
double NavigationTimeStep(double lastFrameTime, double now);

// One frame of navigation. Updates the navigator state (navigation state,
// last mouse position, fall speed).
NavigationStep ComputeNavigation(const NavigationFrame& frame, NavigatorState& state,
                                 INavigationProbes& probes);

// Space in walk mode: start a jump unless already rising fast.
void Jump(NavigatorState& state, int moveMode);

// Ctrl + right button: the orbit pivot from a pick (none clears it).
void SetPivot(NavigatorState& state, const std::optional<Vec3>& pick);
