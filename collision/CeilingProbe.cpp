/*
 * Asks RayTrace for one upward hit and passes its distance through, kNoHit on a miss.
 */
#include "CeilingProbe.h"

float CeilingProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move) {
  float distance = kNoHit;
  const Vec3 origin{cameraPosition.x + move.x, cameraPosition.y, cameraPosition.z + move.z};
  if (!rays.Intersect(Vec3{0, 1, 0}, origin, context, &distance)) return kNoHit;
  return distance;
}
