#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

class RandomNumberGenerator;

// One falling drop or flake: where it is (host frame), which size class it
// belongs to, which picture it shows and a phase for its flutter and spin.
struct PrecipitationParticle {
    Vector3 position;
    int sizeClass = 0;
    int variant = 0;     // picture index (rain: oscillation 0..9)
    double phase = 0.0;  // 0..1
};

// The particles of one precipitation kind in a cube around the camera. The
// particles stay where they are in the world; one that leaves the cube on one
// side comes back on the opposite side, so the camera can travel any distance
// through a rain that never thins out.
class ParticleVolume {
public:
    // Half the edge of the cube, metres.
    void SetRadius(double radius) { halfSize = radius > 0.0 ? radius : 1.0; }
    double GetRadius() const { return halfSize; }

    // Gives each size class the requested number of particles. Particles of a
    // class already there are kept (a changed intensity does not make the rain
    // jump); new ones are scattered through the cube around centre.
    void Resize(const std::vector<int>& perClass, const Vector3& centre, RandomNumberGenerator& random,
                int variants);

    // Moves each particle by its class's velocity times dt, then brings every
    // particle back into the cube around camera.
    void Advance(double dt, const Vector3& camera, const std::vector<Vector3>& classVelocity);

    // value moved by whole multiples of 2 * half into [centre - half, centre + half).
    static double Wrap(double value, double centre, double half);

    const std::vector<PrecipitationParticle>& Particles() const { return particles; }
    void Clear() { particles.clear(); }
    std::size_t Size() const { return particles.size(); }

private:
    double halfSize = 10.0;
    std::vector<PrecipitationParticle> particles;
};

}  // namespace Welkin
