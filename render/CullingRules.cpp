/*
 * Engine-free rules behind the culling callback. They cover the size thresholds for each
 * navigation state and reduction setting, the projected pixel size of a bounding sphere, and the
 * two probe points for the occlusion ray tests. They also decide edge hiding and the level of
 * detail choice, which builds on EveryLevelRetired.
 */
#include "CullingRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "IQxView.h"

CullingThresholds ThresholdsFor(int navigationState, int reductionSetting) {
    const int setting = std::clamp(reductionSetting, 0, kNoReductionSetting);
    if (setting == kNoReductionSetting) return {};
    // Every state other than moving, including unknown values, uses the still thresholds.
    if (navigationState != kNavigationMoving) return {true, 2.5, 5};
    static constexpr CullingThresholds kMoving[] = {{true, 15, 150}, {true, 10, 75}, {true, 5, 50}, {true, 2.5, 10}};
    return kMoving[setting];
}

double ProjectedSize(double radius, double distance, double fovY, int windowWidth) {
    if (windowWidth <= 0) return std::numeric_limits<double>::infinity();
    // For example, with fovY 1 rad, distance 10 and width 1000, a pixel is 2 × 10 × 0.546 / 1000 ≈
    // 0.011, so radius 1 projects to about 183 pixels.
    const double pixel = 2.0 * distance * std::tan(fovY / 2.0) / windowWidth;
    // A zero, negative or NaN distance makes the pixel non-positive, so the entity counts as
    // infinitely large and is never hidden by size.
    if (!(pixel > 0)) return std::numeric_limits<double>::infinity();
    return 2.0 * radius / pixel;
}

OcclusionProbe OcclusionProbePoints(const Vec3& boxMinimum, const Vec3& boxMaximum, const Vec3& eye) {
    // The nearest top corner takes, on each horizontal axis, the face nearer
    // to the eye.
    const auto nearer = [](double low, double high, double eyeValue) {
        // When both faces are equally far from the eye, the low face is taken.
        return std::abs(eyeValue - low) <= std::abs(eyeValue - high) ? low : high;
    };
    const double x = nearer(boxMinimum.x, boxMaximum.x, eye.x);
    const double z = nearer(boxMinimum.z, boxMaximum.z, eye.z);
    return {{x, boxMaximum.y, z}, {x, (boxMinimum.y + boxMaximum.y) / 2.0, z}};
}

bool EdgesHidden(bool lineMesh, int edgeMode, int navigationState) {
    return lineMesh && (edgeMode == 2 || (edgeMode == 1 && navigationState == kNavigationMoving));
}

bool EveryLevelRetired(const std::uint16_t* lastLevels, std::size_t count, unsigned level) {
    if (!lastLevels || count == 0) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (lastLevels[i] >= level) return false;
    return true;
}

LevelChoice ChooseLevel(const std::uint16_t* lastLevels, std::size_t count, unsigned level, double projectedSize) {
    LevelChoice choice;
    if (!EveryLevelRetired(lastLevels, count, level)) return choice;
    // A retired entity below 32 pixels is skipped, while a larger one is held.
    if (projectedSize < kRetireBelowPixels) {
        choice.skip = true;
        return choice;
    }
    choice.hold = true;
    // For example, last levels {1, 3} at level 4 with 40 pixels: every level is below 4 but the
    // size is not below 32, so the entity is held at 3.
    for (std::size_t i = 0; i < count; ++i) choice.holdLevel = std::max<unsigned>(choice.holdLevel, lastLevels[i]);
    return choice;
}
