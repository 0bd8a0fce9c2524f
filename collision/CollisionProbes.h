#pragma once
// The navigation's probes answered by ray queries on a collision scene.

#include "INavigationProbes.h"
#include "WallProbe.h"

class CollisionProbes : public INavigationProbes {
 public:
  // `context` may be null (no ready tree): every probe then finds nothing.
  CollisionProbes(RayTrace& rays, RTCScene context, const WallProbeView& view)
      : rays_(rays), context_(context), view_(view) {}

  float WallProbe(const Vec3& cameraPosition, const Vec3& move, double stopDistance) override;
  float FloorProbe(const Vec3& cameraPosition, const Vec3& move) override;
  float CeilingProbe(const Vec3& cameraPosition, const Vec3& move) override;

 private:
  RayTrace& rays_;
  RTCScene context_;
  WallProbeView view_;
};
