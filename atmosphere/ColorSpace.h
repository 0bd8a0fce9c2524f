#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

// Colour conversions shared by the sky and the light queries. Colours are kept
// as Vector3 (X, Y, Z) or (r, g, b).
class ColorSpace {
public:
    // Linear sRGB primaries, D65 white.
    static Vector3 XyzToRgb(const Vector3& xyz);
    static Vector3 XyyToXyz(double x, double y, double luminance);
    // Brings a linear colour into what a display shows: lifts negative components
    // by subtracting the most negative, scales down so none exceeds 1, then applies
    // the display gamma (each positive component to the power 1 / gamma).
    static Vector3 ToDisplayRange(const Vector3& rgb, double gamma);
};

}  // namespace Welkin
