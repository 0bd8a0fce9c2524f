/*
 * Builds the signed axis permutation from the engine's ENU frame to the host frame; being
 * orthogonal, its transpose converts back.
 */
#include "atmosphere/Basis.h"

namespace Welkin {

Basis::Basis(bool rh, bool yup) : rightHanded(rh), yUp(yup) {
    const double northSign = rightHanded ? -1.0 : 1.0;
    if (yUp) {
        toHost = Matrix3::FromRows({1, 0, 0}, {0, 0, 1}, {0, northSign, 0});
    } else {
        toHost = Matrix3::FromRows({1, 0, 0}, {0, -northSign, 0}, {0, 0, 1});
    }
    toEngine = toHost.Transposed();
}

}  // namespace Welkin
