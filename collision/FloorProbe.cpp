/*
 * One downward ray query whose origin includes the vertical part of the move, unlike the ceiling
 * probe.
 */
#include "FloorProbe.h"

float FloorProbe(RayTrace& rays, RTCScene context, const Vec3& cameraPosition, const Vec3& move) {
  float distance = kNoHit;
  if (!rays.Intersect(Vec3{0, -1, 0}, cameraPosition + move, context, &distance)) return kNoHit;
  return distance;
}
