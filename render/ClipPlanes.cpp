#include "ClipPlanes.h"

#include <algorithm>
#include <cmath>

ClipPlanes ComputeClipPlanes(const float cameraPosition[3], const float boxMin[3], const float boxMax[3],
                             float hitDepth) {
    double distanceSquared = 0, sizeSquared = 0, outsideSquared = 0;
    for (int i = 0; i < 3; ++i) {
        const double centre = 0.5 * (double(boxMin[i]) + double(boxMax[i]));
        const double offset = double(cameraPosition[i]) - centre;
        const double extent = double(boxMax[i]) - double(boxMin[i]);
        const double outside = std::max({double(boxMin[i]) - cameraPosition[i], 0.0,
                                         double(cameraPosition[i]) - boxMax[i]});
        distanceSquared += offset * offset;
        sizeSquared += extent * extent;
        outsideSquared += outside * outside;
    }
    const double d = std::sqrt(distanceSquared);
    const double s = std::sqrt(sizeSquared);
    const double farClip = d < s / 2 ? 1.1 * s : 1.1 * (s / 2 + d);
    // Half the way to the scene box when outside it, never nearer than the
    // walker's fraction of HitDepth, and always well before the far plane.
    double nearClip = std::max(double(kNearClipHitDepthFraction) * hitDepth, 0.5 * std::sqrt(outsideSquared));
    nearClip = std::min(nearClip, 0.5 * farClip);
    return {static_cast<float>(nearClip), static_cast<float>(farClip)};
}

float SkyBoxDistance(const ClipPlanes& planes) {
    // Twice the near distance keeps clear of it; the near plane never lies
    // beyond half the far one, so the corners' bound leaves room too.
    const double nearBound = 2.0 * planes.nearClip;
    const double farBound = planes.farClip / 1.8;
    return static_cast<float>(std::min(nearBound, farBound));
}
