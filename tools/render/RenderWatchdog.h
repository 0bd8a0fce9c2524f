// Ends a render job that stops making progress: each image (and the opening
// of the package) is given a time limit, and when it passes the watchdog's
// thread calls the given function, which reports what hung and ends the
// process. A hang in the engine or the scene can not be undone from outside,
// so the job is not carried on after it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class RenderWatchdog {
public:
    // `expired` gets what was being done; it runs on the watchdog's thread
    // and is expected to end the process (if it returns, nothing more is watched).
    explicit RenderWatchdog(std::function<void(const std::string& what)> expired);
    ~RenderWatchdog();
    RenderWatchdog(const RenderWatchdog&) = delete;
    RenderWatchdog& operator=(const RenderWatchdog&) = delete;

    // Starts watching `what` for at most `seconds`, in place of what was watched.
    void Arm(double seconds, const std::string& what);
    void Disarm();

private:
    void Run();

    std::function<void(const std::string&)> expired_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false, stopping_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::string what_;
    std::thread thread_;
};
