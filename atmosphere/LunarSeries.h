#pragma once

namespace Welkin {

// Geocentric ecliptic position of the moon, mean equinox of date.
struct LunarPosition {
    double longitude = 0.0;           // radians, [0, 2 pi)
    double latitude = 0.0;            // radians
    double horizontalParallax = 0.0;  // radians
    double distanceEarthRadii = 0.0;
};

// Truncated lunar series of Montenbruck and Pfleger (the complete term list of
// their low-precision theory) for longitude and latitude, and the four-term
// horizontal parallax series; t in Julian centuries of terrestrial time from J2000.
LunarPosition ComputeLunarPosition(double t);

}  // namespace Welkin
