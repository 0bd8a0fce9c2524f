/*
 * Scales a point source's inverse-square irradiance into sunlight units: 1e9 W/sr at 1 km gives
 * 1e3 W/m², which is 1.
 */
#include "atmosphere/LightningIllumination.h"

#include <algorithm>

namespace Welkin {

double LightningIllumination::Share(double intensity, double distance, double nearest) {
    if (!(intensity > 0.0)) return 0.0;
    const double d = std::max({distance, nearest, 1e-3});
    return std::min(kMostLight, intensity / (d * d) / kSunlight);
}

}  // namespace Welkin
