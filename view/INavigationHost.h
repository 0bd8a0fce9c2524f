#pragma once
// What the per-frame navigation update needs from its view, its scene and the
// rest of the program. The view implements it over the engine camera, the
// toolkit's key and mouse state and the scene document.

#include "INavigationProbes.h"
#include "NavigationTypes.h"

class INavigationHost : public INavigationProbes {
 public:
  // Seconds from a monotonic clock.
  virtual double Now() = 0;
  virtual NavigationInput PollInput() = 0;
  virtual NavigationSettings Settings() = 0;
  // The camera's derived pose.
  virtual CameraPose GetCameraPose() = 0;
  // Sets the camera node's position, pitches it by `pitch` in local space and
  // yaws it by `yaw` in world space.
  virtual void MoveCamera(const Vec3& position, double pitch, double yaw) = 0;
  // The rendering manager's cameraMoving flag.
  virtual void SetCameraMoving(bool moving) = 0;
  virtual void SetTimeScale(float timeScale) = 0;
  virtual void SetSunAzimuth(double azimuth) = 0;
  // Copies the camera's pose and field of view into the scene document.
  virtual void StoreCameraInDocument() = 0;
  // Advances the scene's time of day by dt real seconds and applies it.
  virtual void AdvanceSceneClock(double dt) = 0;
  virtual void UpdateEnvironment() = 0;
};
