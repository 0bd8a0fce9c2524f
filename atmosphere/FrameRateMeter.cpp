/*
 * Keeps the last rate until a frame crosses a wall-clock second. A 0.02 s crossing frame gives 50
 * fps.
 */
#include "atmosphere/FrameRateMeter.h"

namespace Welkin {

void FrameRateMeter::Tick(std::chrono::steady_clock::time_point counter, std::time_t wallSecond) {
    if (started && wallSecond != lastSecond) {
        const double seconds = std::chrono::duration<double>(counter - lastCounter).count();
        // A zero-length frame keeps the previous rate.
        if (seconds > 0.0) framesPerSecond = 1.0 / seconds;
    }
    started = true;
    lastCounter = counter;
    lastSecond = wallSecond;
}

}  // namespace Welkin
