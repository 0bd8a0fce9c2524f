/*
 * Pure conversions between light values and the panel's controls, plus the vertex list of the
 * selection marker.
 */
#include "LightPanelRules.h"

#include <cmath>

int SliderFromIntensity(float intensity) {
    if (!std::isfinite(intensity)) return 0;
    // Rounds half up: 1.0 × 66.666 + 0.5 floors to 67, and 3.0 gives 200.
    return static_cast<int>(std::floor(intensity * kIntensitySliderScale + 0.5));
}

float IntensityFromSlider(int value) { return static_cast<float>(value / kIntensitySliderScale); }

int ColourByte(float channel) {
    if (!std::isfinite(channel)) return 0;
    const double scaled = std::floor(double(channel) * 255);
    // Keeps the cast to int in range; a channel this large shows as 0.
    if (std::fabs(scaled) > 1e9) return 0;
    const int value = static_cast<int>(scaled) % 256;
    // The % operator keeps the sign of a negative value, so -26 (from -0.1) is lifted to 230.
    return value < 0 ? value + 256 : value;
}

std::vector<GizmoSegment> GizmoSphereSegments(const Vector3f& centre) {
    constexpr double kStep = 3.14159265358979323846 / 6;  // 30°
    // Latitude counts 30° steps down from the +y pole (0 is the top, 6 the bottom), and longitude
    // counts 30° steps around the vertical axis.
    const auto point = [&](int latitude, int longitude) {
        const double lat = latitude * kStep, lon = longitude * kStep;
        return Vector3f{static_cast<float>(centre.x + 0.1 * std::sin(lat) * std::cos(lon)),
                        static_cast<float>(centre.y + 0.1 * std::cos(lat)),
                        static_cast<float>(centre.z + 0.1 * std::sin(lat) * std::sin(lon))};
    };
    std::vector<GizmoSegment> segments;
    segments.reserve(5 * 12 + 12 * 6);
    for (int i = 1; i <= 5; ++i)
        for (int k = 1; k <= 12; ++k) segments.push_back({point(i, k - 1), point(i, k)});
    for (int k = 0; k < 12; ++k)
        for (int i = 0; i < 6; ++i) segments.push_back({point(i, k), point(i + 1, k)});
    return segments;
}
