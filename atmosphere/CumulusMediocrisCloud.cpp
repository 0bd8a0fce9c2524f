/*
 * Builds a fair-weather cumulus starting grid: an ellipsoid of humidity centred in the grid, with
 * one active cell at its middle.
 */
#include "atmosphere/CumulusMediocrisCloud.h"

#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>

namespace Welkin {

CumulusMediocrisCloud::CumulusMediocrisCloud(const CumulusValues& v) : CumulusCloud(v) {
    // Six face neighbours, four cells two steps away horizontally, and one cell two steps below.
    neighbours = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1},
                  {0, 0, -1}, {2, 0, 0}, {-2, 0, 0}, {0, 0, 2}, {0, 0, -2}, {0, -2, 0}};
}

void CumulusMediocrisCloud::StartState(RandomNumberGenerator& random) {
    const double hx = nx / 2.0, hy = ny / 2.0, hz = nz / 2.0;
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j) {
                const std::size_t c = Index(i, j, k);
                // The weight is 1 at the grid centre and falls to 0 on the ellipsoid touching the
                // grid faces; it is clamped at 0 outside.
                const double w = std::max(0.0, 1.0 - ((i - hx) * (i - hx) / (hx * hx) + (j - hy) * (j - hy) / (hy * hy) +
                                                      (k - hz) * (k - hz) / (hz * hz)));
                weights[c] = w;
                cells[c] = 0;
                // A cell turns humid when the draw times its weight exceeds 1 minus
                // initialVaporProbability, so zero-weight cells stay dry.
                if (1.0 - values.initialVaporProbability < random.UniformRandomDouble() * w) cells[c] |= kHumidityBit;
            }
    if (nx > 1 && nz > 1 && ny > 0) cells[Index(nx / 2, ny / 2, nz / 2)] |= kActivationBit;
}

}  // namespace Welkin
