/*
 * Turns the nearest hit into a world point; the distance is in world units, so it scales the unit
 * direction rather than direction itself.
 */
#include "PivotPick.h"

std::optional<Vec3> PivotPick(RayTrace& rays, RTCScene context, const Vec3& origin,
                              const Vec3& direction) {
  float distance;
  if (!rays.Intersect(direction, origin, context, &distance)) return std::nullopt;
  return origin + direction.Normalised() * distance;
}
