/*
 * Starts one background thread that waits on the condition variable until the armed deadline
 * passes, then calls the expiry function with the lock released. Arm, Disarm and the destructor
 * only change the shared state under the mutex and wake that thread; the destructor joins it.
 */
#include "RenderWatchdog.h"

RenderWatchdog::RenderWatchdog(std::function<void(const std::string&)> expired)
    : expired_(std::move(expired)), thread_([this] { Run(); }) {}

RenderWatchdog::~RenderWatchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RenderWatchdog::Arm(double seconds, const std::string& what) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = true;
        what_ = what;
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }
    changed_.notify_all();
}

void RenderWatchdog::Disarm() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
    }
    changed_.notify_all();
}

void RenderWatchdog::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        const auto deadline = deadline_;
        // Fires only on a real timeout of this same arming. A re-Arm moves deadline_, and Disarm
        // or stopping clears the flags; each of these wakes the wait, and the loop reads the new
        // state again.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && armed_ && !stopping_ &&
            deadline_ == deadline) {
            armed_ = false;
            const std::string what = what_;
            // Released around the call, so the function may call Arm or Disarm without deadlocking
            // on mutex_.
            lock.unlock();
            expired_(what);
            lock.lock();
        }
    }
}
