#pragma once

namespace Welkin {

// Millisecond clock that drives weather animation. Hosts and tests may replace it
// (for a scene clock, or to step time by hand).
class MillisecondTimer {
public:
    virtual ~MillisecondTimer() = default;
    virtual unsigned int GetMilliseconds() const;
};

}  // namespace Welkin
