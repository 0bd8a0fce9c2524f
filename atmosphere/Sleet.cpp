/*
 * Sleet is a Precipitation whose drops come from the same drop-class law as rain and whose
 * particles are drawn as half-transparent streaks. The constructor sets up the StreakQuads helper,
 * and AppendQuads hands it the base class's particle volume, size classes, wind and clipping
 * values.
 */
#include "atmosphere/Sleet.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/Rain.h"
#include "atmosphere/WeatherDrawer.h"


namespace Welkin {

Sleet::Sleet() : Precipitation("sleet", 30.0, 20.0) {
    streaks.columns = kOscillations;
    streaks.rows = 1;
    // The 0.7 default is set before the sleet-alpha key is read.
    streaks.constantAlpha = 0.7;
    Configuration::Get("sleet-alpha", streaks.constantAlpha);
    Configuration::Get("sleet-streak-width-multiplier", streaks.widthMultiplier);
    Configuration::Get("sleet-streak-frame-time", streaks.exposureSeconds);
    Configuration::Get("sleet-streak-camera-coords", streaks.cameraCoordinates);
}

double Sleet::ComputeSizeClasses(double r, std::vector<SizeClass>& out) const {
    // Sleet falls as smaller drops by the same law as rain.
    return Rain::DropClasses(0.5, 6, r, visibilityMultiplier, out);
}

void Sleet::AppendQuads(const PrecipitationView& v, std::vector<WelkinVertex>& out) const {
    streaks.Append(v, volume, classes, windVelocity, downDirection, nearClip, radius, maxRendered, out);
}

// Selects the sleet streak texture from the weather drawer.
int Sleet::TextureKind() const { return WeatherDrawer::kSleetStreaks; }

}  // namespace Welkin
