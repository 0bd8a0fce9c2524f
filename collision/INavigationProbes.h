#pragma once
// Collision questions the walk mode asks each frame; both answer kNoHit when
// nothing is found (no ready collision tree, or no triangle in the way).

#include "NavigationMath.h"

class INavigationProbes {
 public:
  virtual ~INavigationProbes() = default;
  virtual float WallProbe(const Vec3& cameraPosition, const Vec3& move, double stopDistance) = 0;
  virtual float FloorProbe(const Vec3& cameraPosition, const Vec3& move) = 0;
  // Distance from cameraPosition + the horizontal part of move straight up to
  // the nearest triangle: what a rising eye would bump its head on.
  virtual float CeilingProbe(const Vec3& cameraPosition, const Vec3& move) = 0;
};
