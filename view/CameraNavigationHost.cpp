/*
 * Implements the engine side of navigation: reading the camera's derived pose, moving its parent
 * node, and passing wall, floor and ceiling probes to the ray tracer against whatever collision
 * data CurrentCollision reports at the moment of each call. A missing collision slot becomes a
 * null scene rather than an early return.
 */
#include "CameraNavigationHost.h"

#include "CeilingProbe.h"
#include "FloorProbe.h"
#include "WallProbe.h"

#include <OgreCamera.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>

namespace {

RTCScene SceneOf(const CollisionSlot* slot) { return slot ? slot->QueryScene() : nullptr; }

}  // namespace

std::optional<Vec3> PickPivotThroughViewport(RayTrace& rays, const CollisionSlot* slot,
                                             const Ogre::Camera& camera, float screenX,
                                             float screenY) {
  const Ogre::Ray ray = camera.getCameraToViewportRay(screenX, screenY);
  float distance;
  if (!rays.Intersect(ToVec3(ray.getDirection()), ToVec3(camera.getDerivedPosition()), SceneOf(slot),
                      &distance)) {
    return std::nullopt;
  }
  // The hit point is the camera position plus the normalised ray direction times the distance; a
  // unit direction along X with distance 5 gives a point 5 units along X.
  return ToVec3(camera.getDerivedPosition()) + ToVec3(ray.getDirection()).Normalised() * distance;
}

CameraPose CameraNavigationHost::GetCameraPose() {
  return {ToVec3(camera_.getDerivedPosition()), ToQuat(camera_.getDerivedOrientation())};
}

// Position is set first, then pitch about the node's local X, then yaw about world Y, the same
// order in which ComputeNavigation composes the orientation; without a parent node nothing moves.
void CameraNavigationHost::MoveCamera(const Vec3& position, double pitch, double yaw) {
  Ogre::SceneNode* node = camera_.getParentSceneNode();
  if (!node) return;
  node->setPosition(ToOgre(position));
  node->pitch(Ogre::Radian(static_cast<float>(pitch)), Ogre::Node::TS_LOCAL);
  node->yaw(Ogre::Radian(static_cast<float>(yaw)), Ogre::Node::TS_WORLD);
}

float CameraNavigationHost::WallProbe(const Vec3& cameraPosition, const Vec3& move, double stopDistance) {
  // Settings are read on every call, so the wall probe follows the current field of view, window
  // width and eye height.
  const NavigationSettings settings = Settings();
  const WallProbeView view{settings.cameraFOV, settings.windowWidth, settings.eyeHeight};
  return ::WallProbe(rays_, SceneOf(CurrentCollision()), cameraPosition, move, stopDistance, view);
}

float CameraNavigationHost::FloorProbe(const Vec3& cameraPosition, const Vec3& move) {
  return ::FloorProbe(rays_, SceneOf(CurrentCollision()), cameraPosition, move);
}

float CameraNavigationHost::CeilingProbe(const Vec3& cameraPosition, const Vec3& move) {
  return ::CeilingProbe(rays_, SceneOf(CurrentCollision()), cameraPosition, move);
}
