#include "atmosphere/CloudShadowMap.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

Vector3 CloudShadowMap::AlongSunToGround(const Vector3& point, const Vector3& toSun) {
    if (!(toSun.y > 0.0)) return Vector3(point.x, 0.0, point.z);
    return point - toSun * (point.y / toSun.y);
}

void CloudShadowMap::Begin(int dimension, const Vector3& toSun, double centreX, double centreZ, double size) {
    built.dimension = std::max(1, dimension);
    built.toSun = toSun.Normalized();
    built.centreX = centreX;
    built.centreZ = centreZ;
    built.size = std::max(size, 1e-3);
    built.depth.assign(static_cast<std::size_t>(built.dimension) * built.dimension, 0.0f);
    building = true;
}

void CloudShadowMap::Splat(const Vector3& centre, double radius, double opticalDepth) {
    if (!building || !(radius > 0.0) || !(opticalDepth > 0.0) || !(built.toSun.y > 0.0)) return;
    const double texel = built.Texel();
    // A sphere smaller than a texel could fall between texel centres and cast
    // nothing: it is widened to most of a texel with its depth thinned so that
    // the shadow it casts over the ground stays the same in sum.
    const double r = std::max(radius, 0.75 * texel);
    const double depth = opticalDepth * (radius * radius) / (r * r);
    const Vector3& s = built.toSun;
    const Vector3 ground = AlongSunToGround(centre, s);
    // The shadow of a sphere is an ellipse, longer along the sun's way by 1 / sin(elevation).
    const double reach = r / s.y;
    const double x0 = built.centreX - built.size / 2.0, z0 = built.centreZ - built.size / 2.0;
    const int n = built.dimension;
    const int i0 = std::max(0, static_cast<int>(std::floor((ground.x - reach - x0) / texel))),
              i1 = std::min(n - 1, static_cast<int>(std::floor((ground.x + reach - x0) / texel)));
    const int k0 = std::max(0, static_cast<int>(std::floor((ground.z - reach - z0) / texel))),
              k1 = std::min(n - 1, static_cast<int>(std::floor((ground.z + reach - z0) / texel)));
    const double r2 = r * r;
    for (int k = k0; k <= k1; ++k) {
        const double tz = z0 + (k + 0.5) * texel;
        float* row = &built.depth[static_cast<std::size_t>(k) * n];
        for (int i = i0; i <= i1; ++i) {
            const Vector3 d(centre.x - (x0 + (i + 0.5) * texel), centre.y, centre.z - tz);
            const double along = d.Dot(s);
            // Squared distance of the sphere's centre from the texel's ray toward the sun.
            const double b2 = d.SquaredLength() - along * along;
            if (b2 >= r2 || along <= 0.0) continue;
            row[i] += static_cast<float>(depth * std::sqrt(1.0 - b2 / r2));
        }
    }
}

void CloudShadowMap::Finish() {
    if (!building) return;
    std::swap(shown, built);
    built.depth.clear();
    built.depth.shrink_to_fit();
    building = false;
    ready = true;
}

void CloudShadowMap::Clear() {
    shown = Grid();
    built = Grid();
    building = ready = false;
}

double CloudShadowMap::OpticalDepth(const Vector3& point) const {
    if (!ready || shown.dimension <= 0) return 0.0;
    const Vector3 ground = AlongSunToGround(point, shown.toSun);
    const double texel = shown.Texel();
    // Bilinear between texel centres; texels beyond the edge hold no cloud.
    const double u = (ground.x - (shown.centreX - shown.size / 2.0)) / texel - 0.5;
    const double v = (ground.z - (shown.centreZ - shown.size / 2.0)) / texel - 0.5;
    if (!std::isfinite(u) || !std::isfinite(v)) return 0.0;
    const int n = shown.dimension;
    if (u < -1.0 || v < -1.0 || u > n || v > n) return 0.0;
    const int i = static_cast<int>(std::floor(u)), k = static_cast<int>(std::floor(v));
    const double fu = u - i, fv = v - k;
    auto at = [&](int a, int b) -> double {
        if (a < 0 || b < 0 || a >= n || b >= n) return 0.0;
        return shown.depth[static_cast<std::size_t>(b) * n + a];
    };
    return (at(i, k) * (1 - fu) + at(i + 1, k) * fu) * (1 - fv) + (at(i, k + 1) * (1 - fu) + at(i + 1, k + 1) * fu) * fv;
}

}  // namespace Welkin
