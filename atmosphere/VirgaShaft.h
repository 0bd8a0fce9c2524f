#pragma once

#include "atmosphere/Vector3.h"

#include <functional>
#include <vector>

namespace Welkin {

// Raindrops of a rain shaft, from the "raindrop-..." keys.
struct RaindropConstants {
    double dragCoefficient = 0.1;
    double massKg = 3.4e-5;
    double radiusM = 0.0013;
    double terminalVelocity = 9.0;  // m/s (the shipped configuration gives it)
    double maxWindVelocity = 15.0;  // m/s (likewise)

    static RaindropConstants FromConfiguration();
    // Quadratic drag per metre of path: a = -k |v| v relative to the air.
    double DragFactor() const;
};

// The path a rain shaft hangs along: drops leave the cloud base moving with
// the wind there (at most the maximum wind velocity), fall at their terminal
// velocity, and drag brings their horizontal speed toward the wind of each
// lower altitude, so a shaft bends where the wind changes.
class VirgaShaft {
public:
    // top: the shaft's top (host frame, y up); length: metres downward;
    // windAt(altitude): the horizontal wind there. samples + 1 points, top first.
    static std::vector<Vector3> Centreline(const Vector3& top, double length,
                                           const std::function<Vector3(double)>& windAt,
                                           const RaindropConstants& drops, int samples);
};

}  // namespace Welkin
