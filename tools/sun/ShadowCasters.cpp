/*
 * Builds one Embree scene from a flat vertex array and a flat index array, and answers occlusion
 * queries on it, either one ray or a packet of sixteen that share a direction. The constructor
 * copies both arrays into buffers the library allocates, then commits the geometry and then the
 * scene. With no vertices or no triangles, no device is made, scene_ stays null, and both queries
 * report nothing blocked. The queries only read the committed scene.
 */
#include "ShadowCasters.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {
// Registered as the device's error callback: it prints the code and message, and prints an empty
// text when the message is null.
void ReportError(void*, RTCError code, const char* text) {
    std::fprintf(stderr, "tessarine-sun: ray tracer error %d: %s\n", int(code), text ? text : "");
}
}  // namespace

ShadowCasters::ShadowCasters(const std::vector<float>& vertices, const std::vector<std::uint32_t>& triangles) {
    const std::size_t vertexCount = vertices.size() / 3;
    // Counts round down, so a trailing partial triple is ignored; for example, 10 indices give 3
    // triangles.
    triangles_ = triangles.size() / 3;
    if (vertexCount == 0 || triangles_ == 0) {
        triangles_ = 0;
        return;
    }
    device_ = rtcNewDevice(nullptr);
    if (!device_) throw std::runtime_error("the ray tracer cannot start on this machine");
    rtcSetDeviceErrorFunction(device_, ReportError, nullptr);

    RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                           3 * sizeof(float), vertexCount));
    auto* ib = static_cast<std::uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                   RTC_FORMAT_UINT3, 3 * sizeof(std::uint32_t),
                                                                   triangles_));
    // A null buffer means allocation failed, and the geometry is released before throwing.
    if (!vb || !ib) {
        rtcReleaseGeometry(geometry);
        throw std::runtime_error("not enough memory for the shadow casters");
    }
    std::memcpy(vb, vertices.data(), vertexCount * 3 * sizeof(float));
    std::memcpy(ib, triangles.data(), triangles_ * 3 * sizeof(std::uint32_t));
    // Many rays per triangle: a slower, better tree pays for itself.
    rtcSetGeometryBuildQuality(geometry, RTC_BUILD_QUALITY_HIGH);
    rtcCommitGeometry(geometry);
    scene_ = rtcNewScene(device_);
    rtcSetSceneBuildQuality(scene_, RTC_BUILD_QUALITY_HIGH);
    rtcAttachGeometry(scene_, geometry);
    // After attaching, the scene holds its own reference, so releasing the handle here leaves the
    // scene as the geometry's owner.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene_);
}

ShadowCasters::~ShadowCasters() {
    if (scene_) rtcReleaseScene(scene_);
    if (device_) rtcReleaseDevice(device_);
}

bool ShadowCasters::Occluded(const float origin[3], const float direction[3]) const {
    if (!scene_) return false;
    RTCRay ray;
    ray.org_x = origin[0];
    ray.org_y = origin[1];
    ray.org_z = origin[2];
    // Rays start exactly at the origin; callers move the origin off the surface themselves.
    ray.tnear = 0.0f;
    ray.dir_x = direction[0];
    ray.dir_y = direction[1];
    ray.dir_z = direction[2];
    ray.time = 0.0f;
    // With no far limit, a caster at any distance along the direction counts as blocking.
    ray.tfar = std::numeric_limits<float>::infinity();
    ray.mask = 0xffffffffu;
    ray.id = 0;
    ray.flags = 0;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    rtcOccluded1(scene_, &context, &ray);
    // An occlusion hit sets tfar to negative infinity and a miss leaves it unchanged, so a
    // negative tfar means blocked.
    return ray.tfar < 0.0f;
}

void ShadowCasters::Occluded16(const int* valid, const float* x, const float* y, const float* z,
                               const float direction[3], int* blocked) const {
    if (!scene_) {
        for (int i = 0; i < kPacket; ++i) blocked[i] = 0;
        return;
    }
    // The sixteen-wide call needs its ray packet and valid mask aligned to 64 bytes.
    alignas(64) RTCRay16 rays;
    alignas(64) int mask[kPacket];
    for (int i = 0; i < kPacket; ++i) {
        mask[i] = valid[i];
        rays.org_x[i] = x[i];
        rays.org_y[i] = y[i];
        rays.org_z[i] = z[i];
        rays.tnear[i] = 0.0f;
        rays.dir_x[i] = direction[0];
        rays.dir_y[i] = direction[1];
        rays.dir_z[i] = direction[2];
        rays.time[i] = 0.0f;
        rays.tfar[i] = std::numeric_limits<float>::infinity();
        rays.mask[i] = 0xffffffffu;
        rays.id[i] = unsigned(i);
        rays.flags[i] = 0;
    }
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    // The coherent flag suits these packets, whose rays share one direction and start close
    // together.
    context.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    rtcOccluded16(mask, scene_, &context, &rays);
    // Lanes that are not valid report 0 whatever tfar holds, because untraced lanes are left
    // untouched.
    for (int i = 0; i < kPacket; ++i) blocked[i] = valid[i] && rays.tfar[i] < 0.0f ? 1 : 0;
}
