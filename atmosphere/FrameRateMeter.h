#pragma once

#include <chrono>
#include <ctime>

namespace Welkin {

// Frames per second, taken once per wall-clock second from the length of the
// frame that crossed into the new second.
class FrameRateMeter {
public:
    // Called once per frame; the arguments let tests drive both clocks.
    void Tick(std::chrono::steady_clock::time_point counter, std::time_t wallSecond);
    void Tick() { Tick(std::chrono::steady_clock::now(), std::time(nullptr)); }
    double GetFramesPerSecond() const { return framesPerSecond; }

private:
    double framesPerSecond = 0.0;
    bool started = false;
    std::chrono::steady_clock::time_point lastCounter;
    std::time_t lastSecond = 0;
};

}  // namespace Welkin
