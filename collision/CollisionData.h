#pragma once
// World-space triangles of one object set and the ray-tracing scene built from
// them. Gathering appends to `vertices` and `indices`; `Build` turns them into
// an Embree scene and frees both arrays.

#include <embree3/rtcore.h>

#include <cstdint>
#include <vector>

class CollisionData {
 public:
  CollisionData() = default;
  ~CollisionData();
  CollisionData(const CollisionData&) = delete;
  CollisionData& operator=(const CollisionData&) = delete;

  // Fills the bound box, hands the triangles to Embree, builds the tree and
  // frees the vertex and index arrays. Leaves no scene when there is nothing
  // to build (no vertices or no triangles).
  void Build();

  // Back to the empty state: arrays, counts, bound box and scene released.
  void Release();

  // The built scene, or null (empty set, not built, device unavailable).
  RTCScene Scene() const { return scene_; }
  bool HasBoundBox() const { return hasBoundBox_; }
  // Minimum corner then maximum corner.
  const float* BoundBox() const { return boundBox_; }

  // The process-wide Embree device (created on first use; null when Embree
  // cannot start, in which case every set behaves as empty).
  static RTCDevice Device();

  uint32_t vertexCount = 0;
  std::vector<float> vertices;      // 3 floats per vertex, world space
  uint32_t triangleCount = 0;
  std::vector<uint32_t> indices;    // 4 per triangle: three vertex indices and the value 1

 private:
  float boundBox_[6] = {0, 0, 0, 0, 0, 0};
  bool hasBoundBox_ = false;
  RTCScene scene_ = nullptr;
};
