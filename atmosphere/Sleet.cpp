#include "atmosphere/Sleet.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/WeatherDrawer.h"

#include <cmath>

namespace Welkin {

Sleet::Sleet() : Precipitation("sleet", 30.0, 20.0) {
    streaks.columns = kOscillations;
    streaks.rows = 1;
    streaks.constantAlpha = 0.7;
    Configuration::Get("sleet-alpha", streaks.constantAlpha);
    Configuration::Get("sleet-streak-width-multiplier", streaks.widthMultiplier);
    Configuration::Get("sleet-streak-frame-time", streaks.exposureSeconds);
    Configuration::Get("sleet-streak-camera-coords", streaks.cameraCoordinates);
}

double Sleet::ComputeSizeClasses(double r, std::vector<SizeClass>& out) const {
    for (int j = 0; j < 6; ++j) {
        SizeClass c;
        c.size = 0.5 + 0.5 * j;
        c.weight = 8000.0 * std::exp(-0.041 * std::pow(r, -0.21) * c.size);
        c.fallSpeed = std::pow(3.778 * c.size, 0.67);
        out.push_back(c);
    }
    const double visibilityKm = 11.6 * std::pow(r, -0.63) * visibilityMultiplier;
    return 3.91 / (1000.0 * visibilityKm) / 1.3;
}

void Sleet::AppendQuads(const PrecipitationView& v, std::vector<WelkinVertex>& out) const {
    streaks.Append(v, volume, classes, windVelocity, downDirection, nearClip, radius, maxRendered, out);
}

int Sleet::TextureKind() const { return WeatherDrawer::kSleetStreaks; }

}  // namespace Welkin
