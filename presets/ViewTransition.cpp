/*
 * Maps elapsed time to eased transition progress in three pieces: quadratic growth up to 1/6 at a
 * quarter of the duration, linear growth to 5/6 at three quarters, then quadratic approach to 1.
 */
#include "ViewTransition.h"

#include <algorithm>
#include <cmath>

float TransitionProgress(double elapsed, double duration) {
    if (!(duration > 0) || !std::isfinite(duration) || std::isnan(elapsed)) return 1.0f;
    // The fractions are the float constants the transition has always used.
    const double sixth = 0.16666667f;
    const double twoThirds = 0.6666667f;
    const double t1 = 0.25 * duration;
    const double t2 = 0.75 * duration;
    double s;
    if (elapsed < t1) {
        const double r = std::max(elapsed, 0.0) / t1;
        s = r * r * sixth;
    } else if (elapsed < t2) {
        // For example, with duration 2 and elapsed 1, t1 is 0.5 and t2 is 1.5, so s = 0.5 / 1 ×
        // 2/3 + 1/6 = 0.5, the midpoint.
        s = (elapsed - t1) / (t2 - t1) * twoThirds + sixth;
    } else {
        const double r = std::max(duration - elapsed, 0.0) / t1;
        s = 1 - r * r * sixth;
    }
    return static_cast<float>(std::clamp(s, 0.0, 1.0));
}
