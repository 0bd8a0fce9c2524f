#pragma once

#include "RayTrace.h"

// What the wall probe needs to know of the view.
struct WallProbeView {
  double cameraFOV = 1.0471975803375244;  // vertical field of view, radians
  int windowWidth = 1;                   // render window width, pixels
  double eyeHeight = 1.0;                // eye height above the floor
};

// Distance to the nearest obstacle in the direction of `move`, seen through
// seven rays: the axis, four rays offset up/down and sideways, and two turned
// 45° to either side (so that corners are seen). kNoHit when nothing is hit.
float WallProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move,
                double stopDistance, const WallProbeView& view);
