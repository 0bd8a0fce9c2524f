/*
 * Builds the starting grid of a towering cumulus cloud for the base class to evolve. The
 * constructor fixes the neighbour offsets. SetDrift stores the wind and applies it with a
 * configured updraft speed. StartState fills a half-ellipsoid dome standing on the grid's floor,
 * with weights strongest at the base, and marks four base cells as active.
 */
#include "atmosphere/CumulusCongestusCloud.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>

namespace Welkin {

// These are the mediocris offsets without (0, 1, 0).
CumulusCongestusCloud::CumulusCongestusCloud(const CumulusValues& v) : CumulusCloud(v) {
    // As mediocris, but nothing grows downward from the cell above.
    neighbours = {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                  {2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}, {0, -2, 0}};
}

void CumulusCongestusCloud::SetDrift(const Vector3& velocity) {
    drift = velocity;
    // 10 is the updraft unless the configuration holds "cumulus-congestus-updraft-speed".
    double updraft = 10.0;
    Configuration::Get("cumulus-congestus-updraft-speed", updraft);
    ApplyDrift(updraft);
}

void CumulusCongestusCloud::StartState(RandomNumberGenerator& random) {
    // The vertical term divides by ny squared with j counted from 0, so the dome is centred on the
    // floor row. For example, with nx = 8 the floor centre gets w = 1 before doubling.
    const double hx = nx / 2.0, hz = nz / 2.0, y2 = static_cast<double>(ny) * ny;
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) {
                const std::size_t c = Index(i, j, k);
                double w = std::max(0.0, 1.0 - (j * j / y2 + (i - hx) * (i - hx) / (hx * hx) + (k - hz) * (k - hz) / (hz * hz)));
                // Floor cells get double weight. With initialVaporProbability 0.3, a floor-centre
                // cell turns humid when the draw exceeds 0.35 rather than 0.7.
                if (j == 0) w *= 2.0;
                weights[c] = w;
                cells[c] = 0;
                if (1.0 - values.initialVaporProbability < random.UniformRandomDouble() * w) cells[c] |= kHumidityBit;
            }
    // With nx and nz at least 4 the quarter offsets are at least 1, so all four cells fall inside
    // the grid. For example, nx = 8 gives x = 2 and x = 6.
    if (nx >= 4 && nz >= 4 && ny > 0) {
        const int qx = nx / 4, qz = nz / 4;
        auto at = [this](int i, int k) { return Index(i, 0, k); };
        cells[at(qx, qz)] |= kActivationBit;
        cells[at(qx, nz - qz)] |= kActivationBit;
        cells[at(nx - qx, nz - qz)] |= kActivationBit;
        cells[at(nx - qx, qz)] |= kActivationBit;
    }
}

}  // namespace Welkin
