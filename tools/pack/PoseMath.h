// Small pose helpers for the description: orientations from angles or a
// look-at point, and interpolation for generated animation frames. The
// camera looks along its local -Z with +Y up, as the engine's cameras do.
#pragma once

#include "MeshOperations.h"
#include "SceneRecords.h"

Quaternionf QuaternionFromAxisAngle(float ax, float ay, float az, float radians);
Quaternionf MultiplyQuaternions(const Quaternionf& a, const Quaternionf& b);
Quaternionf NormaliseQuaternion(const Quaternionf& q);

// Yaw about +Y, then pitch about the yawed +X (both radians).
Quaternionf YawPitchOrientation(float yaw, float pitch);

// The orientation of a camera at `eye` that looks at `target` without roll.
Quaternionf LookAtOrientation(const Vector3f& eye, const Vector3f& target);

// Shortest-arc spherical interpolation.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);

Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t);
Vector3f RotateVector(const Quaternionf& q, const Vector3f& v);

// Scale, then rotate, then translate, as a scene node applies them.
Matrix4f PlacementMatrix(const Vector3f& position, const Vector3f& scale, const Quaternionf& orientation);
