// Rotation helpers of playback, on the program's own quaternion record
// (w, x, y, z), computed as the engine computes them so that played poses
// match what the engine would give.
#pragma once

#include "SceneRecords.h"

// Spherical interpolation from `a` (t = 0) to `b` (t = 1) along the shorter
// arc; nearly equal rotations are blended linearly and normalised.
Quaternionf SlerpShortest(float t, const Quaternionf& a, const Quaternionf& b);

// The same view direction without roll: the rotation's yaw (about Y) and
// pitch (about X) in that order, roll 0.
Quaternionf RemoveRoll(const Quaternionf& q);

// Pitch and yaw in radians, each measured with its axis reprojected (the
// angle of the rotated axis in its own plane), as the engine reports them.
double QuaternionPitch(const Quaternionf& q);
double QuaternionYaw(const Quaternionf& q);

// True when the four components are finite and the length is usable.
bool IsUsableRotation(const Quaternionf& q);

// Unit length; `fallback` for a rotation that is not usable.
Quaternionf NormalisedOr(const Quaternionf& q, const Quaternionf& fallback);
