/*
 * Draws a cloud's rain shaft. Its top follows the cloud base, and its length is a share of the
 * cloud height cut off at the ground. Its centreline is bent by the atmosphere's wind at each
 * height. Draw builds the centreline, turns each segment into a camera-facing quad that fades
 * downward, and hands the quads to the weather drawer.
 */
#include "atmosphere/Virga.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/StormCloud.h"
#include "atmosphere/WeatherDrawer.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
constexpr int kSamples = 8;
float F(double v) { return static_cast<float>(v); }
}  // namespace

Virga::Virga(Atmosphere* a, const StormCloud& c, const Vector3& o, double w)
    : atmosphere(a), cloud(c), offset(o), width(w), drops(RaindropConstants::FromConfiguration()) {
    Configuration::Get("cumulonimbus-virga-height", heightFactor);
}

Vector3 Virga::GetTop() const { return cloud.GetStormBaseCentre() + offset; }

double Virga::GetLength() const {
    const double length = heightFactor * cloud.GetStormSize().y;
    // Never negative and never longer than the top's height, so the shaft stops at the ground at
    // height 0.
    return std::clamp(length, 0.0, std::max(0.0, GetTop().y));
}

// The shaft's position is its midpoint, half its length below the top.
Vector3 Virga::GetPosition() const { return GetTop() - Vector3(0, GetLength() * 0.5, 0); }

std::vector<Vector3> Virga::Axis() const {
    // With no atmosphere the shaft hangs straight, with no wind.
    std::function<Vector3(double)> windAt = [](double) { return Vector3(); };
    if (atmosphere) {
        const AtmosphericConditions& conditions = atmosphere->GetConditions();
        const Basis& basis = atmosphere->GetBasis();
        // Captures by reference; the lambda is used only within this call, while the conditions
        // and basis it refers to are alive.
        windAt = [&conditions, &basis](double altitude) {
            double speed = 0.0, direction = 0.0;
            conditions.GetWind(altitude, speed, direction);
            // Degrees to radians; the direction is measured from north towards east.
            const double a = direction * 0.0174532925;
            return basis.East() * (std::sin(a) * speed) + basis.North() * (std::cos(a) * speed);
        };
    }
    return VirgaShaft::Centreline(GetTop(), GetLength(), windAt, drops, kSamples);
}

void Virga::AppendQuads(const std::vector<Vector3>& axis, const Vector3& camera, const Vector3& color,
                        std::vector<WelkinVertex>& out) const {
    const std::size_t n = axis.size();
    for (std::size_t i = 1; i < n; ++i) {
        const Vector3 a = axis[i - 1], b = axis[i];
        // Perpendicular to the segment and to the view of its midpoint; a segment pointing at the
        // camera gives no quad.
        Vector3 side = (b - a).Cross(((a + b) * 0.5) - camera);
        if (side.SquaredLength() <= 0.0) continue;
        side = side.Normalized() * (width * 0.5);
        // Thick below the cloud, gone where the rain has evaporated.
        const double ta = double(i - 1) / (n - 1), tb = double(i) / (n - 1);
        const double alphaA = 0.7 * (1.0 - ta) * (1.0 - ta), alphaB = 0.7 * (1.0 - tb) * (1.0 - tb);
        const Vector3 c[4] = {a - side, a + side, b + side, b - side};
        const double u[4] = {0, 1, 1, 0}, v[4] = {1 - ta, 1 - ta, 1 - tb, 1 - tb}, al[4] = {alphaA, alphaA, alphaB, alphaB};
        for (int k = 0; k < 4; ++k)
            out.push_back(WelkinVertex{F(c[k].x), F(c[k].y), F(c[k].z), 1.0f, F(u[k]), F(v[k]), F(color.x), F(color.y),
                                       F(color.z), F(al[k])});
    }
}

void Virga::Draw() {
    if (!atmosphere) return;
    WeatherDrawer* drawer = atmosphere->GetWeatherDrawer();
    // Nothing is drawn when the shaft has no length, e.g. for a cloud base at the ground.
    if (!drawer || GetLength() <= 0.0) return;
    const Vector3 camera = atmosphere->GetCameraPosition();
    // Rain below a dark cloud: a darker shade of the light around.
    const Vector3 color = atmosphere->GetConditions().GetFogColor() * 0.45;
    std::vector<WelkinVertex> quads;
    AppendQuads(Axis(), camera, color, quads);
    drawer->DrawSkyQuads(WeatherDrawer::kVirgaRain, quads, camera, false);
}

}  // namespace Welkin
