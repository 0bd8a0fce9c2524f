#pragma once

#include "atmosphere/Matrix3.h"
#include "atmosphere/Vector3.h"

namespace Welkin {

// Axis convention. The engine computes in a local horizon frame that is
// right-handed with x toward east, y toward north and z up (ENU). The host's
// frame is chosen by two flags:
//   right-handed, y up (this viewer):  host = ( east,  up, -north)  (OpenGL style: north is -z)
//   left-handed,  y up:                host = ( east,  up,  north)  (Direct3D style: north is +z)
//   right-handed, z up:                host = ( east, north,  up)
//   left-handed,  z up:                host = ( east, -north, up)
class Basis {
public:
    Basis(bool rightHanded = true, bool yUp = true);

    Vector3 ToHost(const Vector3& enu) const { return toHost * enu; }
    Vector3 ToEngine(const Vector3& host) const { return toEngine * host; }
    Vector3 Up() const { return ToHost({0, 0, 1}); }
    Vector3 East() const { return ToHost({1, 0, 0}); }
    Vector3 North() const { return ToHost({0, 1, 0}); }
    const Matrix3& ToHostMatrix() const { return toHost; }
    bool IsRightHanded() const { return rightHanded; }
    bool IsYUp() const { return yUp; }

private:
    bool rightHanded;
    bool yUp;
    Matrix3 toHost;
    Matrix3 toEngine;
};

}  // namespace Welkin
