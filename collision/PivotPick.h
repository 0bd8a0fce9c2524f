#pragma once

#include "RayTrace.h"

#include <optional>

// Each component of a missing orbit pivot.
inline constexpr float kNoPivotComponent = kNoHit;

// The point hit by the camera ray (origin, direction), or none.
std::optional<Vec3> PivotPick(RayTrace& rays, RTCScene context, const Vec3& origin,
                              const Vec3& direction);
