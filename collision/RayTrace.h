#pragma once
// Single-ray queries against a set's collision scene. Each owner (a view's
// navigator, the entity listener, a season pass) keeps its own instance: the
// ray record is preallocated here, so queries allocate nothing. Not shared
// between threads.

#include "CollisionSlot.h"
#include "NavigationMath.h"

#include <embree3/rtcore.h>

#include <limits>

// The answer of a query that found nothing.
inline constexpr float kNoHit = std::numeric_limits<float>::max();  // 3.4028235e38

class RayTrace {
 public:
  RayTrace() = default;
  virtual ~RayTrace() = default;

  // Nearest hit along the ray origin + t·direction, t ≥ 0. Returns whether a
  // triangle was hit and writes the distance in world units. A null scene or
  // a zero direction hits nothing.
  bool Intersect(const Vec3& direction, const Vec3& origin, RTCScene context, float* distance);
  bool Intersect(const Vec3& direction, const Vec3& origin, const CollisionSlot& slot,
                 float* distance) {
    return Intersect(direction, origin, slot.QueryScene(), distance);
  }

  // Whether any triangle lies on the segment from origin to origin + segment.
  bool IsOccluded(const Vec3& segment, const Vec3& origin, RTCScene context);
  bool IsOccluded(const Vec3& segment, const Vec3& origin, const CollisionSlot& slot) {
    return IsOccluded(segment, origin, slot.QueryScene());
  }

 private:
  alignas(16) RTCRayHit rayHit_{};
};
