#pragma once

#include "atmosphere/RandomNumberGenerator.h"

#include <cstdint>
#include <random>

namespace Welkin {

// The weather's own generator: a Mersenne twister, whose sequence for a seed
// the C++ standard fixes, turned into numbers by plain arithmetic rather than
// the library's distributions (whose results differ between libraries). The
// same seed thus gives the same clouds, rain and lightning on any system.
// Each atmosphere owns one; the viewer seeds it from the clock, a renderer
// that must repeat its pictures from a seed of its own.
class DefaultRandomNumberGenerator : public RandomNumberGenerator {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit DefaultRandomNumberGenerator(std::uint32_t seed = kDefaultSeed) : engine(seed) {}
    void Seed(std::uint32_t seed) { engine.seed(seed); }

    float UniformRandomFloat() override;
    double UniformRandomDouble() override;
    int UniformRandomIntRange(int start, int end) override;

private:
    std::mt19937 engine;
};

}  // namespace Welkin
