/*
 * Makes the sun's disc and its glow as square RGBA images. Disc supersamples each pixel 4×4 and
 * averages limb darkening over the samples inside the unit circle. Glow takes one sample per pixel
 * and writes the same value to all four channels.
 */
#include "SunTextures.h"

#include <algorithm>
#include <cmath>

// With u = 0.6, the centre (mu 1) gives 1 and the limb (mu 0) gives 0.4. mu outside 0..1 is
// clamped.
double SunTextures::LimbDarkening(double mu) { return 1.0 - 0.6 * (1.0 - std::clamp(mu, 0.0, 1.0)); }

Welkin::TgaImage SunTextures::Disc(int size) {
    Welkin::TgaImage image(size, size);
    const int samples = 4;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            double light = 0.0, cover = 0.0;
            for (int b = 0; b < samples; ++b)
                for (int a = 0; a < samples; ++a) {
                    const double x = (i + (a + 0.5) / samples) / size * 2.0 - 1.0;
                    const double y = (j + (b + 0.5) / samples) / size * 2.0 - 1.0;
                    const double r2 = x * x + y * y;
                    if (r2 >= 1.0) continue;
                    cover += 1.0;
                    light += LimbDarkening(std::sqrt(1.0 - r2));
                }
            unsigned char* p = image.Pixel(i, j);
            // Grey averages only the covered samples, so an edge pixel keeps its covered part's
            // brightness, and coverage goes into alpha instead: 8 of 16 samples give 128.
            const double grey = cover > 0.0 ? light / cover : 0.0;
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(grey * 255.0));
            p[3] = static_cast<unsigned char>(std::lround(cover / (samples * samples) * 255.0));
        }
    return image;
}

Welkin::TgaImage SunTextures::Glow(int size, double glowScale) {
    Welkin::TgaImage image(size, size);
    // glowScale 4 gives disc 0.25. Inside r = 0.25 the falloff is 1; at r = 0.5 the falloff is
    // 0.25 and the edge factor 0.25, giving 0.0625, or 16 of 255. Scales below 1 are treated as 1.
    const double disc = 1.0 / std::max(glowScale, 1.0);  // disc radius in units of the glow's
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const double x = (i + 0.5) / size * 2.0 - 1.0, y = (j + 0.5) / size * 2.0 - 1.0;
            const double r = std::sqrt(x * x + y * y);
            double g = 0.0;
            if (r < 1.0) {
                const double falloff = std::min(1.0, (disc * disc) / std::max(r * r, 1e-9));
                const double edge = (1.0 - r) * (1.0 - r);
                g = falloff * edge;
            }
            unsigned char* p = image.Pixel(i, j);
            p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(std::lround(std::clamp(g, 0.0, 1.0) * 255.0));
        }
    return image;
}
