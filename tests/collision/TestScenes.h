#pragma once
// Small collision scenes built straight from world-space triangles, the way
// gathering fills a set's collision data.

#include "BuildCollisionTree.h"
#include "CollisionSlot.h"
#include "NavigationMath.h"

#include <cstdint>

class TestScene {
 public:
  // Quad a-b-c-d (two triangles).
  TestScene& Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const uint32_t base = Add(a);
    Add(b);
    Add(c);
    Add(d);
    Tri(base, base + 1, base + 2);
    Tri(base, base + 2, base + 3);
    return *this;
  }
  // Horizontal rectangle at height y.
  TestScene& Floor(double y, double x0, double x1, double z0, double z1) {
    return Quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1});
  }
  // Wall in the plane z = z, from x0 to x1 and y0 to y1.
  TestScene& WallZ(double z, double x0, double x1, double y0, double y1) {
    return Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z});
  }
  // Wall in the plane x = x.
  TestScene& WallX(double x, double z0, double z1, double y0, double y1) {
    return Quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0});
  }
  // Axis-aligned box (six faces).
  TestScene& Box(const Vec3& lo, const Vec3& hi) {
    Floor(lo.y, lo.x, hi.x, lo.z, hi.z);
    Floor(hi.y, lo.x, hi.x, lo.z, hi.z);
    WallZ(lo.z, lo.x, hi.x, lo.y, hi.y);
    WallZ(hi.z, lo.x, hi.x, lo.y, hi.y);
    WallX(lo.x, lo.z, hi.z, lo.y, hi.y);
    WallX(hi.x, lo.z, hi.z, lo.y, hi.y);
    return *this;
  }

  // Builds synchronously and marks the slot ready.
  void BuildInto(CollisionSlot& slot) {
    CollisionData& data = slot.Data();
    data.Release();
    data.vertices = vertices_;
    data.indices = indices_;
    data.vertexCount = static_cast<uint32_t>(vertices_.size() / 3);
    data.triangleCount = static_cast<uint32_t>(indices_.size() / 4);
    BuildCollisionTree(slot, {});
  }

 private:
  uint32_t Add(const Vec3& v) {
    vertices_.insert(vertices_.end(), {float(v.x), float(v.y), float(v.z)});
    return static_cast<uint32_t>(vertices_.size() / 3 - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c, 1u}); }

  std::vector<float> vertices_;
  std::vector<uint32_t> indices_;
};
