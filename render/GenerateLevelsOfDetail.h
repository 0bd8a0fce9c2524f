// Generated levels of detail: for every mesh of the current object set, face
// lists that drop the triangles (or edge segments) too small to see at each
// level's distance. Each entity gets the listener that culls it and an
// EntityData record with its mesh's last levels.
#pragma once

#include <vector>

namespace Ogre {
class Entity;
class Mesh;
}  // namespace Ogre

class EntityListener;
struct EntityData;

// Builds the levels of `mesh` from the fractions (ascending, e.g. 1/3, 2/3,
// 1) and returns what its entities keep. Replaces any levels the mesh had.
EntityData ReduceMesh(Ogre::Mesh& mesh, const std::vector<double>& fractions);

// For each entity: attach `listener`, reduce its mesh unless this run (or an
// earlier one, for an entity that already carries its record) did so, and
// store the record in the entity's user data. Null entries are skipped.
// Returns the number of meshes reduced.
unsigned GenerateLevelsOfDetail(const std::vector<Ogre::Entity*>& entities, EntityListener* listener,
                            const std::vector<double>& fractions);
