#include "PrecipitationTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using Welkin::TgaImage;

namespace {
constexpr double kPi = 3.14159265358979323846;

unsigned char Byte(double v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

void SetWhite(TgaImage& image, int x, int y, double alpha) {
    unsigned char* p = image.Pixel(x, y);
    p[0] = p[1] = p[2] = 255;
    p[3] = Byte(alpha);
}

// A small deterministic hash in [0, 1) so that every build makes the same pictures.
double Hash(int a, int b) {
    unsigned h = static_cast<unsigned>(a) * 374761393u + static_cast<unsigned>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / double(0x1000000);
}
}  // namespace

TgaImage PrecipitationTextures::RainStreak(int viewDegrees, int oscillation, int width, int height) {
    TgaImage image(width, height);
    const double steep = std::sin(viewDegrees * kPi / 180.0);  // 0 level, near 1 from below or above
    const double frequency = 1.0 + 0.45 * oscillation;
    const double phase = 2.0 * kPi * Hash(oscillation, viewDegrees);
    const double sigma = width / 4.5;
    for (int y = 0; y < height; ++y) {
        const double t = (y + 0.5) / height;
        // Tapered ends; seen steeply the trace is shorter and brighter at its head.
        const double taper = std::sin(kPi * t);
        const double head = 1.0 - 0.45 * steep * t;
        const double ripple = 0.65 + 0.35 * std::sin(2.0 * kPi * frequency * t + phase);
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - width * 0.5) / sigma;
            SetWhite(image, x, y, std::exp(-0.5 * dx * dx) * taper * head * ripple);
        }
    }
    return image;
}

double PrecipitationTextures::StreakNormalizer(int viewDegrees, int oscillation) {
    // The mean of the ripple above is the same for every oscillation; the
    // steeper views are brighter at the head and lose on the mean.
    const double steep = std::sin(viewDegrees * kPi / 180.0);
    return 0.85 - 0.15 * steep + 0.04 * (Hash(viewDegrees, oscillation) - 0.5);
}

TgaImage PrecipitationTextures::Snowflake(int size) {
    TgaImage image(size, size);
    const double c = size * 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
            const double r = std::sqrt(dx * dx + dy * dy);
            double angle = std::atan2(dy, dx);
            // Fold into one sixth: distance from the nearest arm.
            const double sector = kPi / 3.0;
            angle = std::fmod(angle + 2.0 * kPi, sector);
            if (angle > sector * 0.5) angle = sector - angle;
            const double across = r * std::sin(angle);
            const double along = r * std::cos(angle);
            double a = std::exp(-across * across / (2.0 * 0.045 * 0.045)) * (along < 0.92 ? 1.0 : 0.0);
            // Side branches at two places along each arm, at 60 degrees.
            for (double at : {0.4, 0.65}) {
                const double bx = along - at, by = across;
                const double d = std::fabs(bx * std::sin(kPi / 3.0) - by * std::cos(kPi / 3.0));
                if (bx > 0.0 && bx < 0.22 && by < 0.2) a = std::max(a, std::exp(-d * d / (2.0 * 0.035 * 0.035)));
            }
            // A soft core: from afar a flake is a blob of a few pixels.
            a = std::max(a, 0.95 * std::exp(-r * r / (2.0 * 0.22 * 0.22)));
            SetWhite(image, x, y, a * (r < 1.0 ? 1.0 : 0.0));
        }
    return image;
}

TgaImage PrecipitationTextures::Glow(int size) {
    TgaImage image(size, size);
    const double c = size * 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
            const double r2 = dx * dx + dy * dy;
            const double a = r2 < 1.0 ? std::exp(-r2 * 4.0) * (1.0 - r2) : 0.0;
            SetWhite(image, x, y, a);
        }
    return image;
}

TgaImage PrecipitationTextures::RainShaft(int width, int height) {
    TgaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double s = (x + 0.5) / width;
            const double edge = std::sin(kPi * s);
            // Streaks: columns of different strength, broken along their length.
            const double column = 0.55 + 0.45 * Hash(x, 7);
            const double broken = 0.75 + 0.25 * std::sin(y * 0.35 + 6.0 * Hash(x, 11));
            SetWhite(image, x, y, edge * edge * column * broken);
        }
    return image;
}

bool PrecipitationTextures::WriteAll(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* sub : {"rain", "sleet", "snow"}) fs::create_directories(fs::path(folder) / sub, error);
    bool ok = true;
    char name[64];
    std::ofstream normalizers(fs::path(folder) / "rain" / "normalized_env_max.txt");
    for (int row = 0; row < 5; ++row) {
        for (int osc = 0; osc < 10; ++osc) {
            std::snprintf(name, sizeof name, "rain/cv%d_osc%d.TGA", row * 20, osc);
            ok = RainStreak(row * 20, osc, 16, 128).Write(folder + "/" + name) && ok;
            char value[32];
            std::snprintf(value, sizeof value, "%s%.4f", osc ? " " : "", StreakNormalizer(row * 20, osc));
            normalizers << value;
        }
        normalizers << '\n';
    }
    ok = static_cast<bool>(normalizers) && ok;
    for (int osc = 0; osc < 10; ++osc) {
        std::snprintf(name, sizeof name, "sleet/cv0_osc%d.TGA", osc);
        // Sleet: shorter, broader traces of ice pellets.
        ok = RainStreak(0, osc + 3, 16, 64).Write(folder + "/" + name) && ok;
    }
    ok = Snowflake(64).Write(folder + "/snow/Snowflake.TGA") && ok;
    ok = Glow(64).Write(folder + "/lightning-glow.tga") && ok;
    ok = RainShaft(64, 128).Write(folder + "/virga.tga") && ok;
    return ok;
}
