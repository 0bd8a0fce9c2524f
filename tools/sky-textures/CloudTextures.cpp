/*
 * Generates tileable grey cloud textures from hashed lattice noise. PeriodicNoise wraps lattice
 * indices modulo a period, so noise sampled over exactly one period meets itself at the edges.
 * Fractal sums octaves of it and doubles the period along with the coordinates, so every octave
 * repeats over the same span. Stratus, Cirrus and CirroCumulus sample these per pixel. Stratus and
 * Cirrus then rescale the values round their mean, and Put quantises each value to 8-bit grey with
 * opaque alpha.
 */
#include "CloudTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The same coordinates and seed always give the same hash, so each texture is reproducible from
// its seed. Unsigned arithmetic wraps modulo 2^32.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Scales the low 24 bits to 0..1 inclusive.
double Unit(std::uint32_t h) { return (h & 0xFFFFFF) / double(0xFFFFFF); }

// Smoothstep maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so the interpolated
// noise has no creases along lattice lines.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Clamps to 0..1 before rounding: 0.5 gives lround(127.5) = 128, and 1.3 gives 255.
void Put(Welkin::TgaImage& image, int x, int y, double v) {
    const unsigned char c = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    unsigned char* p = image.Pixel(x, y);
    p[0] = p[1] = p[2] = c;
    p[3] = 255;
}

// Stretches values to fill 0 ... 1 round their mean.
void Normalise(std::vector<double>& values, double spread) {
    // Maps each value to 0.5 + spread × (its distance from the mean in standard deviations),
    // without clamping. With spread 0.18, a value one deviation above the mean becomes 0.68. The
    // 1e-12 floor keeps constant input from dividing by zero and turns it all into 0.5.
    double mean = 0.0, square = 0.0;
    for (double v : values) mean += v, square += v * v;
    mean /= values.size();
    const double deviation = std::sqrt(std::max(1e-12, square / values.size() - mean * mean));
    for (double& v : values) v = 0.5 + (v - mean) / deviation * spread;
}
}  // namespace

double CloudTextures::PeriodicNoise(double x, double y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    auto at = [&](int i, int j) {
        // Wraps negative indices too: i = -1 with period 8 gives ((-1 % 8) + 8) % 8 = 7.
        const int u = ((i % period) + period) % period, v = ((j % period) + period) % period;
        return Unit(Hash(u, v, seed));
    };
    const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    // Bilinear blend of the four corner values, weighted by the smoothed fractions.
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

double CloudTextures::Fractal(double x, double y, int period, int octaves, std::uint32_t seed) {
    // Amplitudes run 0.5, 0.25 and so on. Dividing by their total keeps the result in 0..1 for any
    // octave count, and each octave gets seed + 101·o so the octaves differ.
    double sum = 0.0, amplitude = 0.5, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * PeriodicNoise(x, y, period, seed + o * 101u);
        total += amplitude;
        x *= 2.0, y *= 2.0, period *= 2, amplitude *= 0.5;
    }
    return sum / total;
}

Welkin::TgaImage CloudTextures::Stratus(int size, std::uint32_t seed) {
    Welkin::TgaImage image(size, size);
    const int period = 8;
    std::vector<double> values(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            values[y * size + x] = Fractal(x * period / double(size), y * period / double(size), period, 6, seed);
    Normalise(values, 0.18);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) Put(image, x, y, values[y * size + x]);
    return image;
}

Welkin::TgaImage CloudTextures::Cirrus(int size, std::uint32_t seed, double stretch) {
    Welkin::TgaImage image(size, size);
    std::vector<double> values(static_cast<std::size_t>(size) * size);
    // along = 32 / stretch, at least 1: stretch 6 gives 5 cells across u against 32 across v, and
    // stretch 3 gives 10.
    const int across = 32, along = std::max(1, static_cast<int>(across / stretch));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = x / double(size), v = y / double(size);
            // A slow bend of the fibres, periodic along both axes.
            const double bend = (Fractal(u * 4, v * 4, 4, 3, seed + 7) - 0.5) * 0.25;
            const double fibre = Fractal(u * along, (v + bend) * across, along, 4, seed);
            const double patch = Fractal(u * 4, v * 4, 4, 4, seed + 13);
            values[y * size + x] = fibre * 0.6 + patch * 0.4;
        }
    Normalise(values, 0.2);
    // Values below 0.45 become 0, and 0.45..1 stretches to 0..1 (0.725 gives 0.5), which leaves
    // clear gaps between the fibres.
    for (double& v : values) v = std::clamp((v - 0.45) / 0.55, 0.0, 1.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) Put(image, x, y, values[y * size + x]);
    return image;
}

Welkin::TgaImage CloudTextures::CirroCumulus(int size, std::uint32_t seed) {
    Welkin::TgaImage image(size, size);
    const int cells = 16;
    // One jittered point per cell; the value falls off with the distance to the nearest.
    std::vector<double> px(cells * cells), py(cells * cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // Each cell's point lies in the middle 60 per cent of its cell (offset 0.2..0.8), so
            // it never sits on a cell edge.
            px[j * cells + i] = i + 0.2 + 0.6 * Unit(Hash(i, j, seed));
            py[j * cells + i] = j + 0.2 + 0.6 * Unit(Hash(i, j, seed + 1));
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = x * cells / double(size), v = y * cells / double(size);
            const int ci = static_cast<int>(u), cj = static_cast<int>(v);
            double nearest = 1e9;
            // Searches the 3×3 neighbouring cells. Adding (i - wi) moves a wrapped point back to
            // the neighbour's unwrapped position, so distances across the texture edge are
            // measured correctly.
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    const int i = ci + di, j = cj + dj;
                    const int wi = ((i % cells) + cells) % cells, wj = ((j % cells) + cells) % cells;
                    const double qx = px[wj * cells + wi] + (i - wi), qy = py[wj * cells + wi] + (j - wj);
                    nearest = std::min(nearest, std::hypot(u - qx, v - qy));
                }
            // puff is 1 on a point and 0 at 0.55 cells or more; squaring it softens the rim. patch
            // scales brightness by 0.4..1.3, and Put clamps anything above 1.
            const double puff = std::clamp(1.0 - nearest / 0.55, 0.0, 1.0);
            const double patch = Fractal(x * 4.0 / size, y * 4.0 / size, 4, 3, seed + 3);
            Put(image, x, y, puff * puff * (0.4 + 0.9 * patch));
        }
    return image;
}
