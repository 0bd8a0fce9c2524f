#include "atmosphere/VirgaShaft.h"

#include "atmosphere/Configuration.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
constexpr double kAirDensity = 1.2;  // kg/m3 near the ground

// Scales v down to length maximum and keeps its direction. A zero vector, or one already within
// the limit, comes back unchanged, so there is never a division by zero.
Vector3 Limit(const Vector3& v, double maximum) {
    const double speed = v.Length();
    return speed > maximum && speed > 0.0 ? v * (maximum / speed) : v;
}
}  // namespace

RaindropConstants RaindropConstants::FromConfiguration() {
    RaindropConstants c;
    Configuration::Get("raindrop-drag-coefficient", c.dragCoefficient);
    Configuration::Get("raindrop-mass-kg", c.massKg);
    Configuration::Get("raindrop-radius-m", c.radiusM);
    Configuration::Get("raindrop-terminal-velocity", c.terminalVelocity);
    Configuration::Get("raindrop-max-wind-velocity", c.maxWindVelocity);
    // The negated comparisons also catch NaN, so a missing or nonsensical value falls back to 9
    // m/s. Centreline divides by this value.
    if (!(c.terminalVelocity > 0.0)) c.terminalVelocity = 9.0;
    if (!(c.maxWindVelocity >= 0.0)) c.maxWindVelocity = 0.0;
    return c;
}

double RaindropConstants::DragFactor() const {
    if (!(massKg > 0.0)) return 0.0;
    // k = ½ ρ C_d π r² / m. With the defaults this is 0.5 · 1.2 · 0.1 · π · 0.0013² / 3.4e-5 ≈
    // 0.0094 per metre.
    return 0.5 * kAirDensity * dragCoefficient * M_PI * radiusM * radiusM / massKg;
}

std::vector<Vector3> VirgaShaft::Centreline(const Vector3& top, double length,
                                            const std::function<Vector3(double)>& windAt,
                                            const RaindropConstants& drops, int samples) {
    samples = std::max(1, samples);
    std::vector<Vector3> points{top};
    if (!(length > 0.0)) return points;
    const double k = drops.DragFactor();
    const double dy = length / samples;
    // Small steps inside each sample keep the drag stable for any constants.
    const int substeps = 8;
    // A drop falls dy in dy / terminalVelocity seconds, and that time is split eight ways. For
    // example, length 900 m, 10 samples and 9 m/s give dy 90 m, 10 s per sample and 1.25 s per
    // step.
    const double dt = dy / drops.terminalVelocity / substeps;
    // Drops start with the clamped wind at the cloud base and with horizontal motion only, so drag
    // has nothing to change at the first step when the wind is the same there.
    Vector3 velocity = Limit(windAt(top.y), drops.maxWindVelocity);
    velocity.y = 0.0;
    Vector3 p = top;
    for (int i = 0; i < samples; ++i) {
        for (int s = 0; s < substeps; ++s) {
            Vector3 air = Limit(windAt(p.y), drops.maxWindVelocity);
            air.y = 0.0;
            const Vector3 relative = velocity - air;
            const double speed = relative.Length();
            // Never let one step overshoot the air's speed.
            const double change = std::min(1.0, k * speed * dt);
            velocity = velocity - relative * change;
            p = p + velocity * dt;
            p.y -= drops.terminalVelocity * dt;
        }
        p.y = top.y - dy * (i + 1);  // exact heights despite rounding
        points.push_back(p);
    }
    return points;
}

}  // namespace Welkin
