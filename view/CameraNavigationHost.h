#pragma once
// The engine side of a view's navigation host: reads and moves the camera
// through its node and answers the probes from the current set's collision
// data. The view derives from it and adds what comes from the toolkit and the
// document (clock, input, settings, time scale, sun, storing the camera, the
// scene clock and the environment).

#include "CollisionSlot.h"
#include "INavigationHost.h"
#include "RayTrace.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <optional>

namespace Ogre {
class Camera;
}

inline Vec3 ToVec3(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
inline Ogre::Vector3 ToOgre(const Vec3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
inline Quat ToQuat(const Ogre::Quaternion& q) { return {q.w, q.x, q.y, q.z}; }

// The camera ray through a viewport point (0..1 from the top left) against
// the collision data: the orbit pivot of Ctrl + right button, or none.
std::optional<Vec3> PickPivotThroughViewport(RayTrace& rays, const CollisionSlot* slot,
                                             const Ogre::Camera& camera, float screenX,
                                             float screenY);

class CameraNavigationHost : public INavigationHost {
 public:
  // The camera must be attached to its node ("MainCameraNode").
  CameraNavigationHost(Ogre::Camera& camera, RayTrace& rays) : camera_(camera), rays_(rays) {}

  // The current object set's collision data, or null when no set is built.
  virtual const CollisionSlot* CurrentCollision() = 0;

  CameraPose GetCameraPose() override;
  void MoveCamera(const Vec3& position, double pitch, double yaw) override;
  float WallProbe(const Vec3& cameraPosition, const Vec3& move, double stopDistance) override;
  float FloorProbe(const Vec3& cameraPosition, const Vec3& move) override;
  float CeilingProbe(const Vec3& cameraPosition, const Vec3& move) override;

 protected:
  Ogre::Camera& camera_;
  RayTrace& rays_;
};
