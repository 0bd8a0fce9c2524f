#include "MoonPhaseRenderer.h"

#include <algorithm>
#include <cmath>

MoonPhaseRenderer::MoonPhaseRenderer(std::vector<unsigned char> albedo, int w, int h)
    : map(std::move(albedo)), width(w), height(h) {}

double MoonPhaseRenderer::ElongationOfImage(int d) { return (d - 0.5) / 30.0 * 2.0 * M_PI; }

double MoonPhaseRenderer::Albedo(double latitude, double longitude) const {
    if (map.empty() || width < 2 || height < 2) return 0.0;
    const double u = (longitude / (2.0 * M_PI) + 0.5) * width - 0.5;
    const double v = (0.5 - latitude / M_PI) * height - 0.5;
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const double fx = u - x0, fy = v - y0;
    auto at = [&](int x, int y) {
        x = ((x % width) + width) % width;  // longitude wraps
        y = std::clamp(y, 0, height - 1);
        return map[static_cast<std::size_t>(y) * width + x] / 255.0;
    };
    const double top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const double bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

Welkin::TgaImage MoonPhaseRenderer::Render(double elongation, int size) const {
    Welkin::TgaImage image(size, size);
    // Viewer on +z, north up (+y), lunar east to the right (+x). The sun lies in
    // the x-z plane: behind the moon at new moon, behind the viewer at full,
    // to the right while waxing (elongation below pi).
    const double sx = std::sin(elongation), sz = -std::cos(elongation);
    const int samples = 3;
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            double light = 0.0, cover = 0.0;
            for (int b = 0; b < samples; ++b) {
                for (int a = 0; a < samples; ++a) {
                    const double x = (i + (a + 0.5) / samples) / size * 2.0 - 1.0;
                    const double y = 1.0 - (j + (b + 0.5) / samples) / size * 2.0;
                    const double r2 = x * x + y * y;
                    if (r2 >= 1.0) continue;
                    cover += 1.0;
                    const double z = std::sqrt(1.0 - r2);
                    const double mu0 = x * sx + z * sz;  // cosine of the sun's incidence
                    if (mu0 <= 0.0) continue;
                    const double mu = z;                  // cosine of the view's emergence
                    const double latitude = std::asin(std::clamp(y, -1.0, 1.0));
                    const double longitude = std::atan2(x, z);
                    // Normalised to 1 at the centre of the full moon.
                    light += std::min(1.0, 1.4 * Albedo(latitude, longitude)) * 2.0 * mu0 / (mu0 + mu);
                }
            }
            const double n = samples * samples;
            const double grey = cover > 0.0 ? std::min(1.0, light / cover) : 0.0;
            unsigned char* p = image.Pixel(i, j);
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::lround(grey * 255.0));
            p[3] = static_cast<unsigned char>(std::lround(cover / n * 255.0));
        }
    }
    return image;
}
