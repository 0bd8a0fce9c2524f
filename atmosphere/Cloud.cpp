#include "atmosphere/Cloud.h"

#include <cmath>

namespace Welkin {

void Cloud::DecayFlash(double dt) {
    if (flash <= 0.0) return;
    // A return stroke's light is gone in about a fifth of a second.
    flash *= std::exp(-dt / 0.05);
    if (flash < 1e-3) flash = 0.0;
}

}  // namespace Welkin
