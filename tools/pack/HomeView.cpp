#include "HomeView.h"

#include <algorithm>
#include <cmath>

HomeView FrameSceneBounds(const std::array<float, 3>& minimum, const std::array<float, 3>& maximum, float fieldOfView,
                          float unitsPerMetre) {
    constexpr double kPi = 3.14159265358979323846;
    double centre[3], size[3];
    for (int i = 0; i < 3; ++i) {
        centre[i] = 0.5 * (double(minimum[i]) + maximum[i]);
        size[i] = std::max(0.0, double(maximum[i]) - minimum[i]);
    }
    const double radius = std::max(0.5 * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]),
                                   1e-3 * unitsPerMetre);
    const double halfAngle = std::clamp(double(fieldOfView), 0.1, 3.0) / 2;
    // The whole bounding sphere inside the cone of the view, with a margin.
    const double distance = 1.15 * radius / std::sin(halfAngle);

    HomeView view;
    view.building = size[1] >= 2.0 * unitsPerMetre && std::max(size[0], size[2]) >= 4.0 * unitsPerMetre;
    // From the front right (+x, +z), looking back towards -z as the camera
    // does by default.
    const double azimuth = kPi / 4;
    if (view.building) {
        const double eye = double(minimum[1]) + 1.6 * unitsPerMetre;
        view.position = {static_cast<float>(centre[0] + distance * std::sin(azimuth)), static_cast<float>(eye),
                         static_cast<float>(centre[2] + distance * std::cos(azimuth))};
    } else {
        const double elevation = 25 * kPi / 180;
        view.position = {static_cast<float>(centre[0] + distance * std::cos(elevation) * std::sin(azimuth)),
                         static_cast<float>(centre[1] + distance * std::sin(elevation)),
                         static_cast<float>(centre[2] + distance * std::cos(elevation) * std::cos(azimuth))};
    }
    view.target = {static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2])};
    // The near plane (half the hit depth) well before the nearest point of
    // the sphere, and never further than the usual 4 cm.
    double nearest = 0;
    for (int i = 0; i < 3; ++i) nearest += (view.position[i] - centre[i]) * (view.position[i] - centre[i]);
    nearest = std::sqrt(nearest) - radius;
    view.hitDepth = static_cast<float>(std::max(1e-4 * unitsPerMetre, std::min(0.08 * unitsPerMetre, 0.2 * nearest)));
    return view;
}
