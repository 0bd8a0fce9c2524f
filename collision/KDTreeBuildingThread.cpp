/*
 * Runs BuildCollisionTree on a worker thread while the GUI thread can wait for it. started_ and
 * finished_ are both guarded by mutex_, and Body sets finished_ and signals finishedCv_ once the
 * build returns, which wakes any waiter.
 */
#include "KDTreeBuildingThread.h"

#include "BuildCollisionTree.h"

#include <chrono>

KDTreeBuildingThread::KDTreeBuildingThread(CollisionSlot& slot, int setIndex, ProfileHooks profile)
    : slot_(slot), setIndex_(setIndex), profile_(std::move(profile)) {}

KDTreeBuildingThread::~KDTreeBuildingThread() { WaitWhileProcessingEvents({}); }

void KDTreeBuildingThread::Run() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Run returns here without creating another thread.
  if (started_) return;
  started_ = true;
  thread_ = std::thread(&KDTreeBuildingThread::Body, this);
}

void KDTreeBuildingThread::Body() {
  BuildCollisionTree(slot_, profile_);
  std::lock_guard<std::mutex> lock(mutex_);
  finished_ = true;
  finishedCv_.notify_all();
}

bool KDTreeBuildingThread::IsRunning() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_ && !finished_;
}

void KDTreeBuildingThread::WaitWhileProcessingEvents(const std::function<void()>& processEvents,
                                                     int pollMs) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // A thread that never started has nothing to wait for or join.
    if (!started_) return;
    while (!finished_) {
      if (processEvents) {
        lock.unlock();
        processEvents();
        lock.lock();
        // Wakes when finished_ is set or after pollMs, whichever comes first, so processEvents
        // runs again about every pollMs while the build lasts.
        finishedCv_.wait_for(lock, std::chrono::milliseconds(pollMs), [this] { return finished_; });
      } else {
        finishedCv_.wait(lock, [this] { return finished_; });
      }
    }
  }
  if (thread_.joinable()) thread_.join();
}
