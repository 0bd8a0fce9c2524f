#pragma once

#include "atmosphere/RandomNumberGenerator.h"

namespace Welkin {

// Draws from the C library generator. The engine never seeds it: the host seeds
// rand() once at start-up, so scenes differ between runs yet tests can reproduce
// a sequence with srand().
class DefaultRandomNumberGenerator : public RandomNumberGenerator {
public:
    float UniformRandomFloat() override;
    double UniformRandomDouble() override;
    int UniformRandomIntRange(int start, int end) override;
};

}  // namespace Welkin
