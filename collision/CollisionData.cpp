#include "CollisionData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

void ReportDeviceError(void*, RTCError code, const char* text) {
  std::fprintf(stderr, "Embree error %d: %s\n", static_cast<int>(code), text ? text : "");
}

}  // namespace

RTCDevice CollisionData::Device() {
  static RTCDevice device = [] {
    RTCDevice d = rtcNewDevice(nullptr);
    if (d) rtcSetDeviceErrorFunction(d, ReportDeviceError, nullptr);
    return d;
  }();
  return device;
}

CollisionData::~CollisionData() { Release(); }

void CollisionData::Release() {
  vertices.clear();
  vertices.shrink_to_fit();
  indices.clear();
  indices.shrink_to_fit();
  vertexCount = 0;
  triangleCount = 0;
  hasBoundBox_ = false;
  std::fill(std::begin(boundBox_), std::end(boundBox_), 0.0f);
  if (scene_) {
    rtcReleaseScene(scene_);
    scene_ = nullptr;
  }
}

void CollisionData::Build() {
  if (scene_) {
    rtcReleaseScene(scene_);
    scene_ = nullptr;
  }
  if (vertexCount == 0 || triangleCount == 0) return;
  RTCDevice device = Device();
  if (!device) return;

  RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
  // Embree owns the copies (with the padding it needs), so our arrays can go
  // before the tree is built and never coexist with the tree.
  auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(
      geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertexCount));
  // Our index layout (three indices and a filler per triangle) is read in place
  // with a 16-byte stride.
  auto* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
      geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 4 * sizeof(uint32_t), triangleCount));
  if (!vb || !ib) {
    rtcReleaseGeometry(geometry);
    return;
  }

  std::memcpy(vb, vertices.data(), size_t(vertexCount) * 3 * sizeof(float));
  std::memcpy(ib, indices.data(), size_t(triangleCount) * 4 * sizeof(uint32_t));

  vertices.clear();
  vertices.shrink_to_fit();
  indices.clear();
  indices.shrink_to_fit();

  rtcCommitGeometry(geometry);
  RTCScene scene = rtcNewScene(device);
  rtcAttachGeometry(scene, geometry);
  rtcReleaseGeometry(geometry);
  rtcCommitScene(scene);
  // Every gathered vertex belongs to a triangle, so the scene's bounds are the
  // bounds of the vertices.
  RTCBounds bounds;
  rtcGetSceneBounds(scene, &bounds);
  const float box[6] = {bounds.lower_x, bounds.lower_y, bounds.lower_z,
                        bounds.upper_x, bounds.upper_y, bounds.upper_z};
  std::memcpy(boundBox_, box, sizeof box);
  hasBoundBox_ = true;
  scene_ = scene;
}
