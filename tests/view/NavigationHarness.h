#pragma once
// Runs navigation frames against a real collision scene.

#include "CameraNavigation.h"
#include "CollisionProbes.h"
#include "TestScenes.h"

#include <cmath>

inline Quat Look(double yaw, double pitch) {
  return Quat::FromAngleAxis(yaw, {0, 1, 0}) * Quat::FromAngleAxis(pitch, {1, 0, 0});
}

struct NavigationHarness {
  NavigationHarness() {
    settings.windowWidth = 1280;
    settings.windowHeight = 720;
    settings.eyeHeight = 170;
    settings.hitDepth = 8;
    UpdateSpeeds(state, 0, 200.0);
  }

  // One frame; applies the step to the pose the way the view moves its camera node.
  NavigationStep Frame(const NavigationInput& input, double dt = 0.1) {
    NavigationFrame frame{pose, input, settings, dt};
    const WallProbeView view{settings.cameraFOV, settings.windowWidth, settings.eyeHeight};
    CollisionProbes probes(rays, slot.QueryScene(), view);
    const NavigationStep step = ComputeNavigation(frame, state, probes);
    if (step.moved) {
      // The engine's nodes hold single-precision positions.
      pose.position = Vec3{float(step.position.x), float(step.position.y), float(step.position.z)};
      pose.orientation = step.orientation;
    }
    return step;
  }

  void Run(const NavigationInput& input, int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) Frame(input, dt);
  }

  double Polar() const { return pose.orientation.Forward().AngleTo({0, 1, 0}); }

  CollisionSlot slot;  // empty and not ready until a test builds a scene into it
  RayTrace rays;
  NavigatorState state;
  NavigationSettings settings;
  CameraPose pose;
};

inline NavigationInput Keys() {
  NavigationInput in;
  in.hasFocus = true;
  return in;
}
