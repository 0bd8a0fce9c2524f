/*
 * Builds the sky's view and projection from the camera's pose. The pitch comes from the view
 * direction, the heading is offset by the sun azimuth, and the perspective can have its y negated
 * for bottom-up targets.
 */
#include "SkyCameraMatrices.h"

#include <cmath>

double SkyPitch(const double direction[3]) {
    const double horizontal = std::hypot(direction[0], direction[2]);
    const double length = std::hypot(horizontal, direction[1]);
    // A zero direction returns 0 directly. A direction of (0, -1, -1) has horizontal length 1 and
    // gives atan2(-1, 1) = -π/4.
    if (length == 0) return 0;
    // atan2 gives the angle to the horizontal projection with the sign of d.y.
    return std::atan2(direction[1], horizontal);
}

SkyCameraMatrices MakeSkyCameraMatrices(const SkyCameraInput& input) {
    const double pitch = SkyPitch(input.direction);
    SkyCameraMatrices m;
    m.view = Multiply(Multiply(TranslationMatrix(input.position[0], input.position[1], input.position[2]),
                               RotationYMatrix(input.sunAzimuth - input.yaw)),
                      RotationXMatrix(-pitch));
    m.projection = PerspectiveFovRH(input.fieldOfViewY, input.aspect, kSkyNearPlane, kSkyFarPlane);
    // Negates entries 1, 5, 9 and 13, the second entry of each group of four.
    if (input.flipVertically)
        for (int row = 0; row < 4; ++row) m.projection[4 * row + 1] = -m.projection[4 * row + 1];
    return m;
}
