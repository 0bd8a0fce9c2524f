#include "SwitchCollisionTree.h"

#include "GatherCollisionGeometry.h"

void SwitchCollisionTree(std::unique_ptr<KDTreeBuildingThread>& thread, CollisionSlot* previous,
                         CollisionSlot& current, int currentIndex,
                         const std::vector<CollisionSource>& collidable, float lodDistance,
                         const ProfileHooks& profile) {
  if (previous == &current) return;

  // The current set is not the one a running thread builds (that one is the
  // previous set), so it can be filled before the wait.
  current.ready.store(false, std::memory_order_release);
  CollisionData& data = current.Data();
  data.Release();
  for (const CollisionSource& source : collidable) {
    if (source.entity) GatherCollisionGeometry(data, *source.entity, lodDistance, source.lastLevels);
  }

  if (thread) {
    thread->WaitWhileProcessingEvents({});
    thread.reset();
  }
  if (previous) {
    previous->ready.store(false, std::memory_order_release);
    if (previous->data) previous->data->Release();
  }

  thread = std::make_unique<KDTreeBuildingThread>(current, currentIndex, profile);
  thread->Run();
}
