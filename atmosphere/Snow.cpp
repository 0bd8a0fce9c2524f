/*
 * Snow is a Precipitation whose flakes are wet or dry. SetWet only records a change, and the next
 * SetIntensity turns that record into one Invalidate before the base class runs.
 * ComputeSizeClasses fills six flake classes and returns an extinction value derived from
 * visibility. AppendQuads turns each particle into a camera-facing quad that sways and can turn,
 * fading with distance.
 */
#include "atmosphere/Snow.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/WeatherDrawer.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
float F(double v) { return static_cast<float>(v); }
}  // namespace

Snow::Snow() : Precipitation("snow", 3.0, 10.0) {
    Configuration::Get("snow-lambda", lambda);
    Configuration::Get("snowflake-size-multiplier", sizeMultiplier);
    Configuration::Get("snow-rotate-particles", rotate);
    Configuration::Get("snow-color-r", color.x);
    Configuration::Get("snow-color-g", color.y);
    Configuration::Get("snow-color-b", color.z);
}

void Snow::SetWet(bool on) {
    // Setting the same value again leaves the pending flag alone.
    if (on == wet) return;
    wet = on;
    wetChanged = true;
}

void Snow::SetIntensity(double r) {
    if (wetChanged) {
        // Same intensity, other snow: the cached results no longer hold.
        wetChanged = false;
        Invalidate();
    }
    Precipitation::SetIntensity(r);
}

double Snow::ComputeSizeClasses(double r, std::vector<SizeClass>& out) const {
    const double speed = wet ? 2.0 : 1.0;
    const double density = wet ? 0.072 : 0.017;
    for (int w = 1; w <= 6; ++w) {
        SizeClass c;
        c.size = w;
        // The weight grows with the class. With lambda 1.6, class 1 weighs exp(0.16) = 1.17 and
        // class 6 weighs exp(0.96) = 2.61.
        c.weight = std::exp(0.1 * lambda * w);
        c.fallSpeed = speed;
        out.push_back(c);
    }
    // Visibility falls as 1/r. For dry snow with r = 1 and a multiplier of 1, it is 0.0221 /
    // 2.78e-5 = 796, and the return value is 3.91 / 796 / 1.3 = 0.0038. An r of 0 makes the
    // visibility infinite and the result 0.
    const double visibility = 0.01 * 1.3 * density * 100.0 * speed / (0.1 * r / 3600.0) * visibilityMultiplier;
    return 3.91 / visibility / 1.3;
}

void Snow::AppendQuads(const PrecipitationView& v, std::vector<WelkinVertex>& out) const {
    int drawn = 0;
    for (const PrecipitationParticle& p : volume.Particles()) {
        // The cap counts only quads that were emitted, not particles that were skipped.
        if (drawn >= maxRendered) break;
        const std::size_t c = static_cast<std::size_t>(p.sizeClass);
        if (c >= classes.size()) continue;
        // Flakes sway as they fall; the sway is drawn, not simulated.
        const double t = v.seconds * (0.8 + 0.4 * p.phase) + p.phase * 6.2831853;
        const Vector3 position = p.position + v.right * (0.15 * std::sin(t)) + v.forward * (0.1 * std::cos(t * 0.7));
        const Vector3 rel = position - v.camera;
        if (rel.Dot(v.forward) < nearClip) continue;
        const double distance = rel.Length();
        // Alpha is 1 up to 0.3 × radius and 0 beyond 1.3 × radius. With a radius of 100, a flake
        // at 80 gets 0.5.
        const double alpha = std::clamp(1.3 - distance / radius, 0.0, 1.0);
        if (alpha <= 0.0) continue;
        // The flake is never smaller than about three pixels' span at its distance, so distant
        // flakes stay visible.
        const double size = std::max(classes[c].size * 0.008 * sizeMultiplier, distance * v.pixelAngle * 3.0);
        double angle = 0.0;
        if (rotate) angle = p.phase * 6.2831853 + v.seconds * (p.phase - 0.5) * 2.0;
        const double ca = std::cos(angle) * size * 0.5, sa = std::sin(angle) * size * 0.5;
        // a and b are half-size axes in the camera plane, turned by the angle.
        const Vector3 a = v.right * ca + v.up * sa, b = v.up * ca - v.right * sa;
        const Vector3 corners[4] = {position - a - b, position + a - b, position + a + b, position - a + b};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        const Vector3 tint(color.x * v.light.x, color.y * v.light.y, color.z * v.light.z);
        for (int k = 0; k < 4; ++k)
            out.push_back(WelkinVertex{F(corners[k].x), F(corners[k].y), F(corners[k].z), 1.0f, us[k], vs[k],
                                       F(tint.x), F(tint.y), F(tint.z), F(alpha)});
        ++drawn;
    }
}

int Snow::TextureKind() const { return WeatherDrawer::kSnowFlakes; }

}  // namespace Welkin
