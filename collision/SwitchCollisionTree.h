#pragma once
// Moves the collision data from the previous object set to the current one:
// gathers the current set's collidable triangles, waits for and drops the
// previous building thread, releases the previous set's data and starts the
// build for the current set. The caller then waits for `thread`.

#include "CollisionSlot.h"
#include "KDTreeBuildingThread.h"
#include "ProfileHooks.h"

#include <OgreAxisAlignedBox.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ogre {
class Entity;
}

// One collidable instance of the current set.
struct CollisionSource {
  const Ogre::Entity* entity = nullptr;
  const std::vector<uint16_t>* lastLevels = nullptr;  // per submesh, or null
};

// Level-of-detail distance for the collision meshes: the scene's half extent
// in the horizontal plane.
inline float CollisionLodDistance(const Ogre::AxisAlignedBox& sceneBounds) {
  if (!sceneBounds.isFinite()) return 0.0f;
  const Ogre::Vector3 half = sceneBounds.getHalfSize();
  return std::max(half.x, half.z);
}

// `previous` is null when no set was current; nothing happens when it is the
// current set itself.
void SwitchCollisionTree(std::unique_ptr<KDTreeBuildingThread>& thread, CollisionSlot* previous,
                         CollisionSlot& current, int currentIndex,
                         const std::vector<CollisionSource>& collidable, float lodDistance,
                         const ProfileHooks& profile);
