#include "atmosphere/MillisecondTimer.h"

#include <chrono>

namespace Welkin {

unsigned int MillisecondTimer::GetMilliseconds() const {
    using namespace std::chrono;
    // Monotonic, so a wall-clock change never makes the weather jump.
    return static_cast<unsigned int>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace Welkin
