/*
 * Draws cloud sizes one class at a time, from the largest down. Reset puts the size half a
 * bandwidth above the maximum, and Next steps down a bandwidth whenever the current class has used
 * up its share, skipping classes whose share is zero.
 */
#include "atmosphere/CloudGeneratorExponential.h"

#include "atmosphere/RandomNumberGenerator.h"

#include <cmath>

namespace Welkin {

void CloudGeneratorExponential::Reset() {
    // The first Next steps down one bandwidth, so the first class is centred at maxSize -
    // bandwidth/2 and spans maxSize - bandwidth to maxSize.
    size = maxSize + bandwidth / 2.0;
    made = share = 0;
}

double CloudGeneratorExponential::ClassCount(double d) const {
    return 2.0 * area * bandwidth * alpha * alpha * alpha * coverage * std::exp(-alpha * d) / (chi * 3.14159265);
}

bool CloudGeneratorExponential::Next(RandomNumberGenerator& random, double& width, double& depth, double& height) {
    // Without a positive bandwidth the classes never shrink toward the minimum.
    if (!(bandwidth > 0.0)) return false;
    while (made >= share) {
        size -= bandwidth;
        if (size <= minSize) return false;
        made = 0;
        const double n = ClassCount(size);
        // The count is truncated, so 2.7 gives 2 clouds; a NaN, infinite or non-positive count
        // gives an empty class.
        share = n > 0.0 && std::isfinite(n) ? static_cast<long long>(n) : 0;
    }
    if (size <= minSize) return false;
    width = size - bandwidth / 2.0 + random.UniformRandomDouble() * bandwidth;
    depth = size - bandwidth / 2.0 + random.UniformRandomDouble() * bandwidth;
    const double mean = (width + depth) / 2.0;
    height = nu * mean * (maxSize > 0.0 ? std::pow(mean / maxSize, beta) : 1.0);
    ++made;
    return true;
}

}  // namespace Welkin
