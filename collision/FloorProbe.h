#pragma once

#include "RayTrace.h"

// Distance from cameraPosition + move straight down to the nearest triangle,
// kNoHit when there is none (or no collision scene).
float FloorProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move);
