/*
 * Renders the soft-particle falloff into a white RGBA texture whose alpha carries the shape.
 */
#include "atmosphere/MetaballTexture.h"

#include "atmosphere/LightViewSplatter.h"

#include <cmath>

namespace Welkin {

std::vector<unsigned char> MetaballTexture::Make(int size) {
    if (size <= 0) return {};
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
    const double half = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples are taken at pixel centres and scaled so r = 1 at the midpoints of the
            // square's edges. With size 64 the centre pixels have r ≈ 0.022 and the corners lie
            // beyond 1.
            const double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            const double v = 255.0 * LightViewSplatter::Falloff(r);
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(v < 0.0 ? 0.0 : v));
        }
    return rgba;
}

}  // namespace Welkin
