/*
 * Rain sets up its streak drawer and its drop classes. The constructor fills the row sines, reads
 * the streak brightness table and points the StreakQuads at both tables, and configuration may
 * then override streak settings. DropClasses makes the size classes and the extinction.
 * AppendQuads hands the inherited precipitation state to the streaks.
 */
#include "atmosphere/Rain.h"

#include "atmosphere/ClassicNumber.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/WeatherDrawer.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace Welkin {

Rain::Rain(const std::string& resourcePath) : Precipitation("rain", 30.0, 20.0) {
    for (int row = 0; row < kViewAngles; ++row)
        rowSines[row] = std::cos((90.0 - 20.0 * row) * 0.017453292519943295);
    // Without a path the table keeps its zeros.
    if (!resourcePath.empty()) ReadNormalizers(resourcePath + "rain/normalized_env_max.txt", normalizers);
    streaks.columns = kOscillations;
    streaks.rows = kViewAngles;
    streaks.rowSines = rowSines;
    // The streaks read both tables of this object through these pointers.
    streaks.normalizers = &normalizers[0][0];
    Configuration::Get("rain-alpha-threshold", streaks.alphaThreshold);
    Configuration::Get("rain-streak-width-multiplier", streaks.widthMultiplier);
    Configuration::Get("rain-constant-alpha", streaks.constantAlpha);
    Configuration::Get("rain-streak-frame-time", streaks.exposureSeconds);
    Configuration::Get("rain-streak-camera-coords", streaks.cameraCoordinates);
    Configuration::Get("rain-streak-brightness", streaks.brightness);
}

bool Rain::ReadNormalizers(const std::string& path, double out[kViewAngles][kOscillations]) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    for (int row = 0; row < kViewAngles && std::getline(in, line); ++row) {
        // Blanks, tabs, carriage returns and line feeds separate the numbers.
        for (char& ch : line)
            if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
        std::istringstream words(line);
        std::string word;
        // Rows or columns the file lacks keep the values they had before.
        for (int column = 0; column < kOscillations && words >> word; ++column)
            out[row][column] = ClassicNumber::ToDouble(word);
    }
    return true;
}

double Rain::DropClasses(double firstDiameter, int count, double r, double visibilityMultiplier,
                         std::vector<SizeClass>& out) {
    for (int j = 0; j < count; ++j) {
        SizeClass c;
        // From 1 mm with nine classes the sizes run 1, 1.5, ... 5 mm.
        c.size = firstDiameter + 0.5 * j;
        c.weight = 8000.0 * std::exp(-0.041 * std::pow(r, -0.21) * c.size);
        c.fallSpeed = std::pow(3.778 * c.size, 0.67);
        out.push_back(c);
    }
    const double visibilityKm = 11.6 * std::pow(r, -0.63) * visibilityMultiplier;
    // For r = 1 and multiplier 1 the visibility is 11.6 km, so the extinction is 3.91 / 11600 /
    // 1.3 ≈ 2.6e-4 per metre.
    return 3.91 / (1000.0 * visibilityKm) / 1.3;
}

double Rain::ComputeSizeClasses(double r, std::vector<SizeClass>& out) const {
    return DropClasses(1.0, 9, r, visibilityMultiplier, out);
}

void Rain::AppendQuads(const PrecipitationView& v, std::vector<WelkinVertex>& out) const {
    streaks.Append(v, volume, classes, windVelocity, downDirection, nearClip, radius, maxRendered, out);
}

int Rain::TextureKind() const { return WeatherDrawer::kRainStreaks; }

}  // namespace Welkin
