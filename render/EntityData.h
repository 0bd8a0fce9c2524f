// What the program keeps in an entity's user data: the result of the level
// of detail generation for its mesh, and what the culling callback needs to
// know of the mesh without looking it up on every call.
#pragma once

#include <cstdint>
#include <vector>

namespace Ogre {
class MovableObject;
}

struct EntityData {
    // Per submesh: the highest level of detail at which it still has faces of
    // its own.
    std::vector<std::uint16_t> lastLevels;
    bool lineMesh = false;    // submesh 0 is a line list (drawn edges)
    bool billboards = false;  // the mesh name contains "Billboards"
};

// The record stored in the object's user data, or null.
const EntityData* FindEntityData(const Ogre::MovableObject& object);
