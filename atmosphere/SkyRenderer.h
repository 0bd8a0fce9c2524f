#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

class Ephemeris;
class Sky;

// Drawing of what the sky model computes: the sky dome, the sun and moon discs
// with their glows, the stars, and the glare pass. The drawing half attaches an
// implementation to the Atmosphere; without one the frame computes everything
// and draws nothing.
class SkyRenderer {
public:
    virtual ~SkyRenderer() = default;
    virtual void DrawSky(const Sky& sky, const Ephemeris* ephemeris, double skyBoxSize) = 0;
    virtual void DrawSunAndMoon(const Sky& sky, const Ephemeris* ephemeris) = 0;
    virtual void DrawGlare(const Sky& sky, const Ephemeris* ephemeris, const Vector3& sunColor) = 0;
};

}  // namespace Welkin
