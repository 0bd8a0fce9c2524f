#include "BackgroundSliderMapping.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kThinnestFog = 1e-7;
constexpr double kDensestFog = 1.0;

// The integer part of a value that came from a slider position through float
// or logarithm arithmetic: 0.29f × 100 may give 28.9999…, which must still
// show 29. The nudge is far below one step and far above the rounding noise.
int IntegerPart(double value) {
    constexpr double kNoise = 1e-4;
    return static_cast<int>(value < 0 ? std::ceil(value - kNoise) : std::floor(value + kNoise));
}

int ToSlider(double value) {
    if (std::isnan(value)) return 0;
    // Values far outside the slider would overflow the integer conversion.
    return std::min(IntegerPart(std::clamp(value, -1e6, 1e6)), 100);
}
}  // namespace

float SliderToWindSpeed(int position) { return 2.0f * static_cast<float>(position); }

int WindSpeedToSlider(float windSpeed) { return ToSlider(static_cast<double>(windSpeed) * 0.5); }

float SliderToSunLightValue(int position) { return static_cast<float>(position) / 100.0f; }

int SunLightValueToSlider(float value) { return ToSlider(static_cast<double>(value) * 100.0); }

double SliderToFogDensity(int position) { return std::pow(10.0, -7.0 * (100 - position) / 100.0); }

int FogDensityToSlider(double density) {
    return 100 - IntegerPart(std::log10(ClampFogDensity(density)) / -7.0 * 100.0);
}

double ClampFogDensity(double density) {
    if (std::isnan(density)) return kThinnestFog;
    return std::clamp(density, kThinnestFog, kDensestFog);
}
