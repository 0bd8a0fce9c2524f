/*
 * Estimates the light reaching each round particle. Particles are projected onto a grey image
 * across the light direction, then taken in descending order of their projection on that
 * direction. Each particle first reads the transmittance under its centre, then darkens the image
 * within its radius by its opacity times a smooth falloff. The image and its size stay in the
 * object after the call.
 */
#include "atmosphere/LightViewSplatter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Welkin {

// The falloff is 1 at the centre and exactly 0 at r = 1, since 9 - 22 + 17 - 4 = 0. At r = 0.5 it
// gives about 0.5.
double LightViewSplatter::Falloff(double r) {
    if (r >= 1.0 || r < 0.0) return 0.0;
    const double r2 = r * r, r4 = r2 * r2, r6 = r4 * r2;
    return 1.0 - (22.0 / 9.0) * r2 + (17.0 / 9.0) * r4 - (4.0 / 9.0) * r6;
}

std::vector<double> LightViewSplatter::Transmittance(const std::vector<Splat>& splats, const Vector3& lightDirection) {
    // If there are no splats, or the pixel size is degenerate, every particle gets full
    // transmittance.
    std::vector<double> result(splats.size(), 1.0);
    if (splats.empty()) return result;
    const Vector3 l = lightDirection.Normalized();
    // Two axes across the light's view.
    const Vector3 helper = std::fabs(l.y) < 0.9 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 a = l.Cross(helper).Normalized(), b = l.Cross(a).Normalized();
    double loA = 1e300, hiA = -1e300, loB = 1e300, hiB = -1e300, smallest = 1e300;
    for (const Splat& s : splats) {
        const double pa = s.position.Dot(a), pb = s.position.Dot(b);
        loA = std::min(loA, pa - s.radius), hiA = std::max(hiA, pa + s.radius);
        loB = std::min(loB, pb - s.radius), hiB = std::max(hiB, pb + s.radius);
        smallest = std::min(smallest, s.radius);
    }
    // About five pixels across the smallest particle's radius, at most 256 pixels a side.
    const double span = std::max(hiA - loA, hiB - loB);
    // For example, span 1000 with smallest radius 1 gives a 0.2 pixel. That would need 5000
    // pixels, so it is capped to 1000/256 ≈ 3.9.
    double pixel = smallest > 0.0 ? smallest / 5.0 : span / 64.0;
    if (span / pixel > 256.0) pixel = span / 256.0;
    if (!(pixel > 0.0)) return result;
    // The extra pixel keeps the far edge inside the image.
    size = std::max(1, static_cast<int>(std::ceil(span / pixel)) + 1);
    image.assign(static_cast<std::size_t>(size) * size, 1.0f);

    std::vector<int> order(splats.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> toward(splats.size());
    for (std::size_t i = 0; i < splats.size(); ++i) toward[i] = splats[i].position.Dot(l);
    // The stable sort keeps input order for particles with equal projections.
    std::stable_sort(order.begin(), order.end(), [&toward](int x, int y) { return toward[x] > toward[y]; });

    for (int index : order) {
        const Splat& s = splats[index];
        const double cx = (s.position.Dot(a) - loA) / pixel, cy = (s.position.Dot(b) - loB) / pixel;
        const int px = std::clamp(static_cast<int>(cx), 0, size - 1), py = std::clamp(static_cast<int>(cy), 0, size - 1);
        // Reading before splatting keeps a particle from shading itself.
        result[index] = image[static_cast<std::size_t>(py) * size + px];
        const double r = s.radius / pixel;
        const int x0 = std::max(0, static_cast<int>(std::floor(cx - r))), x1 = std::min(size - 1, static_cast<int>(std::ceil(cx + r)));
        const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))), y1 = std::min(size - 1, static_cast<int>(std::ceil(cy + r)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
                const double f = Falloff(d);
                if (f <= 0.0) continue;
                float& v = image[static_cast<std::size_t>(y) * size + x];
                // Shading is multiplicative: opacity 0.5 at the centre (f = 1) halves what is
                // already there.
                v = static_cast<float>(v * (1.0 - s.opacity * f));
            }
    }
    return result;
}

}  // namespace Welkin
