#pragma once

#include "RayTrace.h"

// Distance from cameraPosition + the horizontal part of move straight up to
// the nearest triangle, kNoHit when there is none (or no collision scene).
// The eye's own height is kept: a rising eye asks what lies above where it is
// now, so that it stops under a ceiling instead of passing through it.
float CeilingProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move);
