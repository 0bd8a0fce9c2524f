#pragma once
// Joinable worker that builds the collision tree of one object set. The GUI
// thread waits for it with `WaitWhileProcessingEvents`, which keeps the
// toolkit's event handling alive through the supplied callback.

#include "CollisionSlot.h"
#include "ProfileHooks.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class KDTreeBuildingThread {
 public:
  // `slot` must outlive the thread; `setIndex` only identifies the set.
  KDTreeBuildingThread(CollisionSlot& slot, int setIndex, ProfileHooks profile);
  // Joins a thread still running, so destroying it is always safe.
  ~KDTreeBuildingThread();
  KDTreeBuildingThread(const KDTreeBuildingThread&) = delete;
  KDTreeBuildingThread& operator=(const KDTreeBuildingThread&) = delete;

  // Creates the thread and starts the build. Called once.
  void Run();

  bool IsRunning() const;
  int SetIndex() const { return setIndex_; }

  // Returns once the build has ended and the thread is joined. While waiting,
  // `processEvents` (e.g. a wxYield-like call) runs every `pollMs` ms; pass an
  // empty function for a plain join.
  void WaitWhileProcessingEvents(const std::function<void()>& processEvents, int pollMs = 10);

 private:
  void Body();

  CollisionSlot& slot_;
  int setIndex_;
  ProfileHooks profile_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable finishedCv_;
  bool started_ = false;
  bool finished_ = false;
};
