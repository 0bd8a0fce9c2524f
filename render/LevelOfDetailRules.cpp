/*
 * Engine-free arithmetic of the generated levels. It ranks primitive sizes to pick switch
 * distances and turns each distance back into a size threshold for keeping faces. The two
 * conversions are inverse to each other.
 */
#include "LevelOfDetailRules.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

std::vector<double> LodDistanceList(std::vector<double> sizes, bool lines, const std::vector<double>& fractions) {
    std::vector<double> distances{0.0};
    // A primitive with broken coordinates has no size to rank.
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](double s) { return !std::isfinite(s); }), sizes.end());
    if (sizes.empty()) return distances;
    std::sort(sizes.begin(), sizes.end());
    const std::size_t count = sizes.size();
    for (double fraction : fractions) {
        // ceil(f × n) with a guard against 0.99999… from the fractions 1/3, 2/3.
        const double scaled = fraction * static_cast<double>(count);
        // With fraction 1/3 and 9 sizes, the product may land just above 3; subtracting 1e-9 still
        // gives k = 3. Clamping turns fraction 0 into k = 1.
        std::size_t k = static_cast<std::size_t>(std::ceil(scaled - 1e-9));
        k = std::clamp<std::size_t>(k, 1, count);
        const double a = sizes[k - 1];
        // A triangle of area a counts as wide as an isosceles right triangle of that area, whose
        // legs are √(2a) long.
        const double width = lines ? a : std::sqrt(2.0 * a);
        distances.push_back(width / kTwoPixelsPerDistance * kLodDistanceMargin);
    }
    return distances;
}

LevelFaceLists BuildLevelFaceLists(const std::vector<std::uint32_t>& indices, const std::vector<double>& sizes,
                                   bool lines, const std::vector<double>& distances) {
    LevelFaceLists result;
    const std::size_t levelCount = distances.size() > 1 ? distances.size() - 1 : 0;
    result.levels.resize(levelCount);
    const std::size_t per = lines ? 2 : 3;
    const std::size_t primitives = std::min(indices.size() / per, sizes.size());
    if (primitives == 0) return result;

    // The strict comparison keeps the first of several equal sizes.
    std::size_t smallest = 0;
    for (std::size_t p = 1; p < primitives; ++p)
        if (sizes[p] < sizes[smallest]) smallest = p;

    for (std::size_t level = 1; level <= levelCount; ++level) {
        const double g = distances[level] * kTwoPixelsPerDistance;
        const double threshold = lines ? g : g * g / 2.0;
        std::vector<std::uint32_t>& list = result.levels[level - 1];
        for (std::size_t p = 0; p < primitives; ++p)
            if (threshold < sizes[p]) list.insert(list.end(), indices.begin() + p * per, indices.begin() + (p + 1) * per);
    }
    // When every level is empty, each one receives the smallest primitive and lastLevel stays 0.
    for (std::size_t level = levelCount; level >= 1; --level) {
        std::vector<std::uint32_t>& list = result.levels[level - 1];
        if (!list.empty()) {
            result.lastLevel = static_cast<std::uint16_t>(level);
            break;
        }
        list.assign(indices.begin() + smallest * per, indices.begin() + (smallest + 1) * per);
    }
    return result;
}

// Half the cross product's length, computed in double.
double TriangleArea(const float* a, const float* b, const float* c) {
    const double ux = double(b[0]) - a[0], uy = double(b[1]) - a[1], uz = double(b[2]) - a[2];
    const double vx = double(c[0]) - a[0], vy = double(c[1]) - a[1], vz = double(c[2]) - a[2];
    const double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

double SegmentLength(const float* a, const float* b) {
    const double x = double(b[0]) - a[0], y = double(b[1]) - a[1], z = double(b[2]) - a[2];
    return std::sqrt(x * x + y * y + z * z);
}
