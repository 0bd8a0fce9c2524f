// The scene's shadow casters as one ray-tracing scene, asked only whether a
// ray toward the sun is blocked. A ray meets a triangle from either side:
// a closed body shades whatever way its faces are wound.
#pragma once

#include <embree3/rtcore.h>

#include <cstdint>
#include <vector>

class ShadowCasters {
public:
    static constexpr int kPacket = 16;

    // `vertices` 3 floats each, `triangles` 3 indices each, world space.
    ShadowCasters(const std::vector<float>& vertices, const std::vector<std::uint32_t>& triangles);
    ~ShadowCasters();
    ShadowCasters(const ShadowCasters&) = delete;
    ShadowCasters& operator=(const ShadowCasters&) = delete;

    // Whether anything lies on the ray from `origin` along `direction`.
    bool Occluded(const float origin[3], const float direction[3]) const;

    // Sixteen rays sharing one direction: lane i starts at (x[i], y[i], z[i])
    // and is traced when valid[i] is -1. Sets blocked[i] to 1 or 0.
    void Occluded16(const int* valid, const float* x, const float* y, const float* z, const float direction[3],
                    int* blocked) const;

    // The bare scene (null without casters), for measuring against.
    RTCScene Scene() const { return scene_; }
    std::size_t TriangleCount() const { return triangles_; }

private:
    RTCDevice device_ = nullptr;
    RTCScene scene_ = nullptr;
    std::size_t triangles_ = 0;
};
