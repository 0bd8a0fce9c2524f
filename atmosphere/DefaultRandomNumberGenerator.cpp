#include "atmosphere/DefaultRandomNumberGenerator.h"

namespace Welkin {

// Both ends included, as the weather objects expect: 0 and 1 can come out.
float DefaultRandomNumberGenerator::UniformRandomFloat() {
    return static_cast<float>(engine() >> 8) / 16777215.0f;  // 24 bits: every value exact in a float
}

double DefaultRandomNumberGenerator::UniformRandomDouble() { return static_cast<double>(engine()) / 4294967295.0; }

int DefaultRandomNumberGenerator::UniformRandomIntRange(int start, int end) {
    if (end <= start) return start;
    // The 32 random bits scaled onto the range by a 64-bit product.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(end) - start) + 1u;
    return static_cast<int>(start + static_cast<std::int64_t>((static_cast<std::uint64_t>(engine()) * span) >> 32));
}

}  // namespace Welkin
