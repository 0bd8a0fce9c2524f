#pragma once

#include "CollisionSlot.h"
#include "ProfileHooks.h"

// Builds the tree of one set from its gathered triangles, frees the gathered
// arrays and sets the ready flag. A set without vertices or triangles is ready
// at once without a tree. Runs on the tree-building thread.
void BuildCollisionTree(CollisionSlot& slot, const ProfileHooks& profile);
