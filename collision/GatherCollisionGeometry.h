#pragma once
// Reads the triangles of one entity, at the level of detail the engine would
// show at the given distance, into a set's collision data in world space.

#include "CollisionData.h"

#include <cstdint>
#include <vector>

namespace Ogre {
class Entity;
}

// `lastLevels` (may be null): for each submesh, the highest level of detail at
// which it still has faces of its own; submeshes whose value is below the
// chosen level are left out. Each vertex is transformed once per submesh by
// the full world transform of the entity's node.
void GatherCollisionGeometry(CollisionData& data, const Ogre::Entity& entity, float lodDistance,
                             const std::vector<uint16_t>* lastLevels = nullptr);
