// How a billboard quad turns to face the camera, free of the engine: the
// angle about the vertical axis and the rotation itself.
#pragma once

#include "NavigationMath.h"

// The angle (radians) that turns the quad p0, p1, p2 … about +Y so that its
// front faces the camera looking along `cameraDirection`: with n′ and c′ the
// normalised horizontal parts of the quad normal (p1 − p0) × (p2 − p0) and
// of the camera direction, a = acos(clamp(−c′ · n′, −1, 1)), negated when
// (n′ × −c′).y < 0. Not a number when the turn is undefined: broken
// coordinates, a quad lying flat or without area, or a camera looking
// straight up or down (turning by a quarter turn on every frame there would
// spin the plants).
double BillboardAngle(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& cameraDirection);

// `v` turned by `angle` radians about +Y (right-handed: +Z goes to +X by a
// quarter turn).
Vec3 TurnAboutVertical(const Vec3& v, double angle);
