/*
 * Pure arithmetic on an EyeHeightLimits value, shared by the eye-height pop-up. Typed heights are
 * clamped, and spin steps snap to the nearest multiple of the step before moving one step.
 */
#include "EyeHeightRules.h"

#include <cmath>

namespace {
constexpr double kHeightFactor = 10;  // the eye may rise to ten times the scene's height

bool HasUpperLimit(const EyeHeightLimits& limits) { return limits.sceneHeight > 0; }
double UpperLimit(const EyeHeightLimits& limits) { return kHeightFactor * limits.sceneHeight; }
// A zero, negative or NaN step would make the step count infinite or NaN, so the height is
// returned unchanged.
bool UsableStep(double step) { return std::isfinite(step) && step > 0; }
}  // namespace

double ClampTypedEyeHeight(double metres, const EyeHeightLimits& limits) {
    // The upper limit is tested before the minimum.
    if (HasUpperLimit(limits) && metres > UpperLimit(limits)) return UpperLimit(limits);
    if (metres < limits.minEyeHeight) return limits.minEyeHeight;
    return metres;
}

// With step 4: a height of 9 gives trunc(2.25 + 0.5) = 2, and a height of 10 gives trunc(3.0) = 3.
double EyeHeightStepCount(double metres, double step) { return std::trunc(metres / step + 0.5); }

double EyeHeightStepDown(double metres, const EyeHeightLimits& limits) {
    if (!UsableStep(limits.step)) return metres;
    const double lowered = limits.step * (EyeHeightStepCount(metres, limits.step) - 1);
    // With step 4, a height of 9 (count 2) goes down to 4 and up to 12, and 10 (count 3) goes down
    // to 8 and up to 16.
    return lowered < limits.minEyeHeight ? limits.minEyeHeight : lowered;
}

double EyeHeightStepUp(double metres, const EyeHeightLimits& limits) {
    if (!UsableStep(limits.step)) return metres;
    const double raised = limits.step * (EyeHeightStepCount(metres, limits.step) + 1);
    return HasUpperLimit(limits) && raised > UpperLimit(limits) ? UpperLimit(limits) : raised;
}
