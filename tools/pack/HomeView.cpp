#include "HomeView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normalised(const Vec& v) {
    const double length = std::sqrt(Dot(v, v));
    return length > 0 ? Vec{v.x / length, v.y / length, v.z / length} : Vec{0, 0, -1};
}

// Whether every point lies inside the view from `eye` towards
// `target`, within `tangent` of the axis both across and up (the vertical
// field of view; windows are at least as wide as high).
bool PointsInView(const Vec& eye, const Vec& target, const std::vector<Vec>& points, double tangent) {
    const Vec forward = Normalised(Sub(target, eye));
    Vec right = Cross(forward, {0, 1, 0});
    if (Dot(right, right) < 1e-12) right = {1, 0, 0};
    right = Normalised(right);
    const Vec up = Cross(right, forward);
    for (const Vec& point : points) {
        const Vec d = Sub(point, eye);
        const double f = Dot(d, forward);
        if (f <= 0) return false;
        if (std::abs(Dot(d, right)) > tangent * f || std::abs(Dot(d, up)) > tangent * f) return false;
    }
    return true;
}

}  // namespace

HomeView FrameSceneBounds(const std::array<float, 3>& minimum, const std::array<float, 3>& maximum, float fieldOfView,
                          float unitsPerMetre, const std::vector<std::array<float, 3>>& outline) {
    double size[3];
    for (int i = 0; i < 3; ++i) size[i] = std::max(0.0, double(maximum[i]) - minimum[i]);
    const Vec centre{0.5 * (double(minimum[0]) + maximum[0]), 0.5 * (double(minimum[1]) + maximum[1]),
                     0.5 * (double(minimum[2]) + maximum[2])};
    const double radius = std::max(0.5 * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]),
                                   1e-3 * unitsPerMetre);
    const double halfAngle = std::clamp(double(fieldOfView), 0.1, 3.0) / 2;
    Vec corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? maximum[0] : minimum[0], i & 2 ? maximum[1] : minimum[1], i & 4 ? maximum[2] : minimum[2]};
    std::vector<Vec> points;
    for (const auto& p : outline) points.push_back({p[0], p[1], p[2]});
    if (points.empty()) points.assign(corners, corners + 8);

    HomeView view;
    view.building = size[1] >= 2.0 * unitsPerMetre && std::max(size[0], size[2]) >= 4.0 * unitsPerMetre;
    // From the front right (+x, +z), looking back towards -z as the camera
    // does by default; a building from eye height, an object from above.
    const double azimuth = kPi / 4, elevation = 25 * kPi / 180;
    const double eyeHeight = double(minimum[1]) + 1.6 * unitsPerMetre;
    auto eyeAt = [&](double distance) -> Vec {
        if (view.building)
            return {centre.x + distance * std::sin(azimuth), eyeHeight, centre.z + distance * std::cos(azimuth)};
        return {centre.x + distance * std::cos(elevation) * std::sin(azimuth), centre.y + distance * std::sin(elevation),
                centre.z + distance * std::cos(elevation) * std::cos(azimuth)};
    };
    // The nearest distance at which the whole box is in view with a margin:
    // far enough for the bounding sphere always works, so search below it.
    const double tangent = 0.9 * std::tan(halfAngle);
    double far = radius / std::sin(halfAngle) * 1.2 + radius, near = radius;
    while (!PointsInView(eyeAt(far), centre, points, tangent) && far < radius * 1e4) far *= 2;
    for (int step = 0; step < 40; ++step) {
        const double middle = 0.5 * (near + far);
        (PointsInView(eyeAt(middle), centre, points, tangent) ? far : near) = middle;
    }
    const Vec eye = eyeAt(far);
    view.position = {static_cast<float>(eye.x), static_cast<float>(eye.y), static_cast<float>(eye.z)};
    view.target = {static_cast<float>(centre.x), static_cast<float>(centre.y), static_cast<float>(centre.z)};
    // The near plane (half the hit depth) well before the box (nothing of
    // the model is nearer than that), and never further than the usual 4 cm.
    double outside = 0;
    const double e[3] = {eye.x, eye.y, eye.z};
    for (int i = 0; i < 3; ++i) {
        const double d = std::max({double(minimum[i]) - e[i], 0.0, e[i] - double(maximum[i])});
        outside += d * d;
    }
    double nearest = std::sqrt(outside);
    if (nearest <= 0) nearest = radius;
    view.hitDepth = static_cast<float>(std::max(1e-4 * unitsPerMetre, std::min(0.08 * unitsPerMetre, 0.2 * nearest)));
    return view;
}
