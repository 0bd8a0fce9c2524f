/*
 * Forwards each probe to the free function of the same name with the stored ray tracer, scene and
 * wall view.
 */
#include "CollisionProbes.h"

#include "CeilingProbe.h"
#include "FloorProbe.h"

float CollisionProbes::WallProbe(const Vec3& cameraPosition, const Vec3& move, double stopDistance) {
  // The :: prefix selects the free function that the member's name hides.
  return ::WallProbe(rays_, context_, cameraPosition, move, stopDistance, view_);
}

float CollisionProbes::FloorProbe(const Vec3& cameraPosition, const Vec3& move) {
  return ::FloorProbe(rays_, context_, cameraPosition, move);
}

float CollisionProbes::CeilingProbe(const Vec3& cameraPosition, const Vec3& move) {
  return ::CeilingProbe(rays_, context_, cameraPosition, move);
}
