#include "ClipPlanes.h"

#include <cmath>

ClipPlanes ComputeClipPlanes(const float cameraPosition[3], const float boxMin[3], const float boxMax[3],
                             float hitDepth) {
    double distanceSquared = 0, sizeSquared = 0;
    for (int i = 0; i < 3; ++i) {
        const double centre = 0.5 * (double(boxMin[i]) + double(boxMax[i]));
        const double offset = double(cameraPosition[i]) - centre;
        const double extent = double(boxMax[i]) - double(boxMin[i]);
        distanceSquared += offset * offset;
        sizeSquared += extent * extent;
    }
    const double d = std::sqrt(distanceSquared);
    const double s = std::sqrt(sizeSquared);
    const double farClip = d < s / 2 ? 1.1 * s : 1.1 * (s / 2 + d);
    return {0.5f * hitDepth, static_cast<float>(farClip)};
}
