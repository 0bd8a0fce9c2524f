/*
 * Draws a bolt as camera-facing quads. Branch points are stored relative to the cloud's base
 * centre and offset by its current value on each call, so the bolt follows the cloud. AppendQuads
 * emits a core ribbon and a wider glow ribbon for each segment, both widened with distance. Draw
 * takes the camera and pixel angle from the atmosphere's weather drawer and hands both lists back
 * to it.
 */
#include "atmosphere/Lightning.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/StormCloud.h"
#include "atmosphere/WeatherDrawer.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
float F(double v) { return static_cast<float>(v); }

void Ribbon(const Vector3& a, const Vector3& b, double width, const Vector3& camera, const double rgba[4],
            double scale, std::vector<WelkinVertex>& out) {
    const Vector3 along = b - a;
    // The side vector is perpendicular to both the segment and the line of sight, so the quad
    // faces the camera. It is zero for a zero-length segment or one pointing straight at the
    // camera, and such a segment is skipped.
    Vector3 side = along.Cross(((a + b) * 0.5) - camera);
    if (side.SquaredLength() <= 0.0) return;
    side = side.Normalized() * (width * 0.5);
    const Vector3 c[4] = {a - side, a + side, b + side, b - side};
    const float u[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k)
        out.push_back(WelkinVertex{F(c[k].x), F(c[k].y), F(c[k].z), 1.0f, u[k], 0.5f, F(rgba[0] * scale),
                                   F(rgba[1] * scale), F(rgba[2] * scale), F(std::min(1.0, rgba[3] * scale))});
}
}  // namespace

Lightning::Lightning(Atmosphere* a, const StormCloud& c, const Vector3& o, std::vector<LightningBranch> b,
                     const LightningParameters& p)
    : atmosphere(a), cloud(c), offset(o), branches(std::move(b)), parameters(p) {}

Vector3 Lightning::GetOrigin() const { return cloud.GetStormBaseCentre() + offset; }

void Lightning::AppendQuads(const Vector3& camera, double pixelAngle, std::vector<WelkinVertex>& glow,
                            std::vector<WelkinVertex>& core) const {
    const Vector3 base = cloud.GetStormBaseCentre();
    for (const LightningBranch& branch : branches) {
        for (std::size_t i = 1; i < branch.points.size(); ++i) {
            const Vector3 a = base + branch.points[i - 1], b = base + branch.points[i];
            const double distance = (((a + b) * 0.5) - camera).Length();
            // A channel a few metres thick is below a pixel from kilometres
            // away; its light still spreads over a few pixels on the eye.
            const double pixel = distance * pixelAngle;
            // For example, 10 km away at 0.001 rad per pixel, pixel = 10 m. A main-channel segment
            // (thickness equal to initialThickness, 3) gets max(3, 15 + 10) = 25 m. Its glow with
            // glowWidth 1.5 is 25 x 7 = 175 m.
            const double coreWidth = std::max(branch.thickness, pixel * 1.5 * branch.thickness / parameters.initialThickness + pixel);
            Ribbon(a, b, coreWidth, camera, parameters.color, brightness, core);
            Ribbon(a, b, coreWidth * (1.0 + 4.0 * parameters.glowWidth), camera, parameters.glowColor, brightness, glow);
        }
    }
}

void Lightning::Draw() {
    if (brightness <= 0.0 || !atmosphere) return;
    WeatherDrawer* drawer = atmosphere->GetWeatherDrawer();
    if (!drawer) return;
    const Vector3 camera = atmosphere->GetCameraPosition();
    std::vector<WelkinVertex> glow, core;
    AppendQuads(camera, drawer->SceneView().pixelAngle, glow, core);
    drawer->DrawSkyQuads(WeatherDrawer::kLightningGlow, glow, camera, true);
    drawer->DrawSkyQuads(WeatherDrawer::kLightningGlow, core, camera, true);
}

}  // namespace Welkin
