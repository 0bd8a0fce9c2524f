#include "BuildCollisionTree.h"

void BuildCollisionTree(CollisionSlot& slot, const ProfileHooks& profile) {
  CollisionData& data = slot.Data();
  if (data.vertexCount == 0 || data.triangleCount == 0) {
    // Nothing to intersect: drop whatever was gathered and let queries miss.
    data.Release();
    slot.ready.store(true, std::memory_order_release);
    return;
  }
  if (profile.begin) profile.begin(kCollisionBuildSection);
  data.Build();
  slot.ready.store(true, std::memory_order_release);
  if (profile.end) profile.end(kCollisionBuildSection);
}
