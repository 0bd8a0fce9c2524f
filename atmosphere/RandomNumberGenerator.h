#pragma once

namespace Welkin {

// Source of the random numbers the weather objects draw from.
class RandomNumberGenerator {
public:
    virtual ~RandomNumberGenerator() = default;
    virtual float UniformRandomFloat() = 0;    // in [0, 1]
    virtual double UniformRandomDouble() = 0;  // in [0, 1]
    virtual int UniformRandomIntRange(int start, int end) = 0;  // in [start, end]
};

}  // namespace Welkin
