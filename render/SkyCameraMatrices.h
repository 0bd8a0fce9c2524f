// The view and projection the sky is drawn with. The sky turns with the
// camera's heading and pitch but is offset by the scene's sun azimuth, and
// its projection reaches far beyond the scene's own clip planes.
#pragma once

#include "DeviceMatrix.h"

struct SkyCameraInput {
    double position[3] = {0, 0, 0};   // camera's derived position
    double direction[3] = {0, 0, -1};  // camera's derived view direction
    double yaw = 0;                    // yaw of the camera's derived orientation, radians
    double sunAzimuth = 0;             // the scene's sun azimuth, radians
    double fieldOfViewY = 1;           // radians
    double aspect = 1;                 // viewport width / height
    // The target stores its rows bottom-up (a GL render texture): the engine
    // draws it upside down, and so must the sky.
    bool flipVertically = false;
};

struct SkyCameraMatrices {
    DeviceMatrix view;
    DeviceMatrix projection;
};

// Angle between the direction and its horizontal projection, negative when
// it points downwards; 0 for a vertical or zero direction's projection.
double SkyPitch(const double direction[3]);

// view = translation(position) * rotationY(sunAzimuth - yaw) * rotationX(-pitch)
// (the translation acts first; the matrix is not inverted),
// projection = right-handed perspective, near 2, far 200000, its y negated
// when the target is flipped.
SkyCameraMatrices MakeSkyCameraMatrices(const SkyCameraInput& input);

constexpr double kSkyNearPlane = 2;
constexpr double kSkyFarPlane = 200000;
