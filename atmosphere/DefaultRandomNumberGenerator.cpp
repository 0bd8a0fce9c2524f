#include "atmosphere/DefaultRandomNumberGenerator.h"

#include <cstdlib>

namespace Welkin {

// The divisor is the 15-bit range of the classic generators; glibc's RAND_MAX is
// larger, so values are folded into 0..32767 first to keep results within [0, 1].
static int Rand15() { return std::rand() % 32768; }

float DefaultRandomNumberGenerator::UniformRandomFloat() { return static_cast<float>(Rand15()) / 32767.0f; }

double DefaultRandomNumberGenerator::UniformRandomDouble() { return static_cast<double>(Rand15()) / 32767.0; }

int DefaultRandomNumberGenerator::UniformRandomIntRange(int start, int end) {
    if (end < start) return start;
    return start + std::rand() % (end - start + 1);
}

}  // namespace Welkin
