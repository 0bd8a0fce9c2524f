/*
 * Drives one precipitation kind's particle volume from its intensity. SetIntensity asks the
 * subclass for size classes and extinction, splits the particle budget among the classes and
 * resizes the volume. Update moves the particles each frame by wind plus fall speed. Draw has the
 * subclass build quads and hands them to the drawer. lastIntensity caches the last computed
 * intensity; -1 marks it unset, and no clamped intensity can equal it.
 */
#include "atmosphere/Precipitation.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"
#include "atmosphere/WeatherDrawer.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

Precipitation::Precipitation(const std::string& p, double defaultMaxIntensity, double defaultRadius)
    : prefix(p), maxIntensity(defaultMaxIntensity), radius(defaultRadius) {
    Configuration::Get(prefix + "-max-intensity", maxIntensity);
    // Particles are made and moved every frame: a million is far past what
    // a frame can move.
    Configuration::GetWithin(prefix + "-max-particles", maxParticles, 0, kMaximumParticles);
    Configuration::GetWithin(prefix + "-max-rendered-particles", maxRendered, 0, kMaximumParticles);
    Configuration::Get(prefix + "-near-clip", nearClip);
    Configuration::Get(prefix + "-volume-radius", radius);
    Configuration::Get(prefix + "-visibility-multiplier", visibilityMultiplier);
    // A negative count read from the configuration becomes zero, so the per-class counts below
    // never go negative.
    maxParticles = std::max(0, maxParticles);
    maxRendered = std::max(0, maxRendered);
    // The negated comparison also catches NaN, which falls back to the default just like zero or a
    // negative value.
    if (!(maxIntensity > 0.0)) maxIntensity = defaultMaxIntensity;
    if (!(radius > 0.0)) radius = defaultRadius;
    volume.SetRadius(radius);
}

Precipitation::~Precipitation() = default;

void Precipitation::SetIntensity(double r) {
    if (!(r >= 0.0)) r = 0.0;  // NaN and negatives
    r = std::min(r, maxIntensity);
    intensity = r;
    if (r == 0.0) {
        // Nothing falls, but the particles wait for the next shower as they are.
        extinction = 0.0;
        lastDrawn = 0;
        return;
    }
    if (r == lastIntensity) {
        extinction = lastExtinction;
        return;
    }
    lastIntensity = r;
    std::vector<SizeClass> next;
    extinction = lastExtinction = ComputeSizeClasses(r, next);
    double sum = 0.0;
    for (const SizeClass& c : next) sum += c.weight;
    std::vector<int> counts;
    for (SizeClass& c : next) {
        // Each class gets the budget scaled by r / maxIntensity and its weight share, truncated.
        // For example, 100000 particles at half the maximum intensity with weights 1 and 3 give
        // 12500 and 37500.
        c.particles = sum > 0.0 ? static_cast<int>(maxParticles * r / maxIntensity * c.weight / sum) : 0;
        counts.push_back(c.particles);
    }
    classes = std::move(next);
    // Resize keeps existing particles of each class, so the rain persists across intensity
    // changes. New particles scatter around the camera last stored in view.
    volume.Resize(counts, view.camera, random ? *random : ownRandom, VariantCount());
}

void Precipitation::Restart() {
    volume.Clear();
    classes.clear();
    view = PrecipitationView();
    lastIntensity = -1.0;
    lastDrawn = 0;
}

int Precipitation::GetParticleTotal() const {
    int total = 0;
    for (const SizeClass& c : classes) total += c.particles;
    return total;
}

void Precipitation::Update(double dt, const Vector3& camera, const Vector3& wind, const Vector3& down) {
    // A negative dt becomes 0, and a one-second stall moves the particles only 0.05 s worth,
    // instead of one huge jump.
    dt = std::clamp(dt, 0.0, kMaxStepSeconds);
    std::vector<Vector3> velocity;
    velocity.reserve(classes.size());
    for (const SizeClass& c : classes) velocity.push_back(wind + down * c.fallSpeed);
    view.camera = camera;
    windVelocity = wind;
    downDirection = down;
    volume.Advance(dt, camera, velocity);
}

void Precipitation::Draw() {
    lastDrawn = 0;
    // lastDrawn is reset before this check, so a frame without precipitation reports zero drawn
    // particles.
    if (intensity <= 0.0) return;
    scratch.clear();
    AppendQuads(view, scratch);
    // Four vertices per quad, so the vertex count divided by four is the number of particles
    // handed over.
    lastDrawn = static_cast<int>(scratch.size() / 4);
    if (drawer && !scratch.empty()) drawer->DrawParticles(TextureKind(), scratch);
}

}  // namespace Welkin
