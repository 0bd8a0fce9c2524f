#include "atmosphere/ParticleVolume.h"

#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

double ParticleVolume::Wrap(double value, double centre, double half) {
    if (!(half > 0.0) || !std::isfinite(value)) return centre;
    // Inside already: leave the value exactly as it is.
    if (value >= centre - half && value < centre + half) return value;
    const double span = 2.0 * half;
    double d = value - centre;
    d -= span * std::floor((d + half) / span);
    // Rounding can leave d exactly at +half: that is the opposite face.
    if (d >= half) d -= span;
    return centre + d;
}

void ParticleVolume::Resize(const std::vector<int>& perClass, const Vector3& centre, RandomNumberGenerator& random,
                            int variants) {
    std::vector<PrecipitationParticle> kept;
    std::vector<int> have(perClass.size(), 0);
    kept.reserve(particles.size());
    for (const PrecipitationParticle& p : particles) {
        const std::size_t c = static_cast<std::size_t>(p.sizeClass);
        if (c < perClass.size() && have[c] < perClass[c]) {
            kept.push_back(p);
            ++have[c];
        }
    }
    auto spread = [&]() { return (random.UniformRandomDouble() * 2.0 - 1.0) * halfSize; };
    for (std::size_t c = 0; c < perClass.size(); ++c) {
        for (int i = have[c]; i < perClass[c]; ++i) {
            PrecipitationParticle p;
            p.position = centre + Vector3(spread(), spread(), spread());
            p.sizeClass = static_cast<int>(c);
            p.variant = variants > 1 ? random.UniformRandomIntRange(0, variants - 1) : 0;
            p.phase = random.UniformRandomDouble();
            kept.push_back(p);
        }
    }
    // Interleave the classes so that any prefix (the particles drawn when the
    // budget is smaller than the count) holds every size in proportion.
    std::vector<PrecipitationParticle> mixed(kept.size());
    std::vector<std::size_t> order(kept.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(random.UniformRandomIntRange(0, static_cast<int>(i - 1)))]);
    for (std::size_t i = 0; i < order.size(); ++i) mixed[i] = kept[order[i]];
    particles = std::move(mixed);
}

void ParticleVolume::Advance(double dt, const Vector3& camera, const std::vector<Vector3>& classVelocity) {
    // Tens of thousands of particles a frame: the common case (still inside
    // the cube) costs a few comparisons, and only a crossing (or a NaN) wraps.
    const double lowX = camera.x - halfSize, highX = camera.x + halfSize;
    const double lowY = camera.y - halfSize, highY = camera.y + halfSize;
    const double lowZ = camera.z - halfSize, highZ = camera.z + halfSize;
    std::vector<Vector3> steps;
    steps.reserve(classVelocity.size());
    for (const Vector3& v : classVelocity) steps.push_back(v * dt);
    for (PrecipitationParticle& p : particles) {
        const std::size_t c = static_cast<std::size_t>(p.sizeClass);
        if (c < steps.size()) p.position += steps[c];
        Vector3& q = p.position;
        if (!(q.x >= lowX && q.x < highX)) q.x = Wrap(q.x, camera.x, halfSize);
        if (!(q.y >= lowY && q.y < highY)) q.y = Wrap(q.y, camera.y, halfSize);
        if (!(q.z >= lowZ && q.z < highZ)) q.z = Wrap(q.z, camera.z, halfSize);
    }
}

}  // namespace Welkin
