#include "WallProbe.h"

#include "FloorProbe.h"

#include <algorithm>
#include <cmath>

float WallProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move,
                double stopDistance, const WallProbeView& view) {
  float result = kNoHit;
  if (!context) return result;

  const float f = FloorProbe(rays, context, cameraPosition, Vec3{});
  // Size of one pixel at the stop distance; the offset rays sit 25 pixels
  // above and below the axis so thin rails and low sills are still seen.
  const int width = std::max(view.windowWidth, 1);
  const double e = 2.0 * stopDistance * std::tan(view.cameraFOV / 2.0) / width;
  const Vec3 u = Vec3{0, 1, 0} * (25.0 * e);

  // Close to a floor, cast from a third of the way up instead of from the eye,
  // so that low obstacles (steps too high to climb) stop the walk.
  Vec3 o = cameraPosition;
  if (!(f > 1.1 * view.eyeHeight)) o.y -= 0.66666 * f;

  const Vec3 d = move.Normalised();
  const Vec3 s{move.z, 0, -move.x};
  const Vec3 sHat = s.Normalised();

  const Vec3 origins[7] = {o, o + u + s, o + u - s, o - u + s, o - u - s, o, o};
  const Vec3 dirs[7] = {d, d, d, d, d, (d + sHat).Normalised(), (d - sHat).Normalised()};
  for (int i = 0; i < 7; ++i) {
    float distance;
    if (rays.Intersect(dirs[i], origins[i], context, &distance)) result = std::min(result, distance);
  }
  return result;
}
