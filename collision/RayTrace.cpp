/*
 * Fills the one preallocated rayHit_ record and runs a single Embree query on it: Intersect asks
 * for the nearest hit, IsOccluded for any hit on a bounded segment.
 */
#include "RayTrace.h"

namespace {

void SetRay(RTCRay& ray, const Vec3& direction, const Vec3& origin, float tfar) {
  ray.org_x = static_cast<float>(origin.x);
  ray.org_y = static_cast<float>(origin.y);
  ray.org_z = static_cast<float>(origin.z);
  // The ray starts at the origin itself, and every mask bit is set below.
  ray.tnear = 0.0f;
  ray.dir_x = static_cast<float>(direction.x);
  ray.dir_y = static_cast<float>(direction.y);
  ray.dir_z = static_cast<float>(direction.z);
  ray.time = 0.0f;
  ray.tfar = tfar;
  ray.mask = 0xffffffffu;
  ray.id = 0;
  ray.flags = 0;
}

bool IsZero(const Vec3& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

}  // namespace

bool RayTrace::Intersect(const Vec3& direction, const Vec3& origin, RTCScene context,
                         float* distance) {
  if (!context || IsZero(direction)) return false;
  SetRay(rayHit_.ray, direction, origin, std::numeric_limits<float>::infinity());
  // Reset so that a hit left over from the previous query cannot be read as a new one.
  rayHit_.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  rayHit_.hit.primID = RTC_INVALID_GEOMETRY_ID;
  RTCIntersectContext ctx;
  rtcInitIntersectContext(&ctx);
  rtcIntersect1(context, &ctx, &rayHit_);
  if (rayHit_.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
  // Embree measures t in multiples of the direction's length.
  if (distance) *distance = static_cast<float>(direction.Length() * rayHit_.ray.tfar);
  return true;
}

bool RayTrace::IsOccluded(const Vec3& segment, const Vec3& origin, RTCScene context) {
  if (!context || IsZero(segment)) return false;
  // tfar 1 limits the test to t in [0, 1], which is exactly the segment from origin to origin +
  // segment, because t counts lengths of segment.
  SetRay(rayHit_.ray, segment, origin, 1.0f);
  RTCIntersectContext ctx;
  rtcInitIntersectContext(&ctx);
  rtcOccluded1(context, &ctx, &rayHit_.ray);
  // Embree marks an occluded ray by setting tfar to minus infinity.
  return rayHit_.ray.tfar < 0.0f;
}
