#include "atmosphere/PlanetTheory.h"

#include <cmath>

namespace Welkin {

namespace {
constexpr double kDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;

struct Elements {
    double periodYears;        // tropical period
    double epochLongitude;     // degrees
    double perihelion;         // longitude of perihelion, degrees
    double eccentricity;
    double semiMajorAxis;      // AU
    double inclination;        // degrees
    double ascendingNode;      // degrees
    double magnitudeAt1Au;
};

// Mercury, Venus, (Earth), Mars, Jupiter, Saturn; the earth's row is used for the
// observer's own orbit only.
const Elements kElements[6] = {
    {0.240852, 60.750646, 77.299833, 0.205633, 0.387099, 7.004540, 48.212740, -0.42},
    {0.615211, 88.455855, 131.430236, 0.006778, 0.723332, 3.394535, 76.589820, -4.40},
    {1.00004, 99.403308, 102.768413, 0.016713, 1.0, 0.0, 0.0, 0.0},
    {1.880932, 240.739474, 335.874939, 0.093396, 1.523688, 1.849736, 49.480308, -1.52},
    {11.863075, 90.638185, 14.170747, 0.048482, 5.202561, 1.303613, 100.353142, -9.40},
    {29.471362, 287.690033, 92.861407, 0.055581, 9.554747, 2.488980, 113.576139, -8.88},
};
constexpr int kEarthRow = 2;

// Heliocentric ecliptic position (x, y, z in AU) and the radius vector.
void Heliocentric(const Elements& e, double d, bool isEarth, double out[3], double& r) {
    // The earth's mean motion is given directly in radians per day.
    const double motion = isEarth ? 0.017202791612867092 / 1.00004 : kTwoPi / 365.242191 / e.periodYears;
    const double epochLongitude = isEarth ? 1.7349150099915902 : e.epochLongitude * kDegree;
    const double perihelion = isEarth ? 1.7936471718498026 : e.perihelion * kDegree;
    const double m = motion * d + epochLongitude - perihelion;
    // True anomaly from Kepler's equation (Newton iterations converge in a few steps).
    double ea = m;
    for (int k = 0; k < 8; ++k) ea -= (ea - e.eccentricity * std::sin(ea) - m) / (1.0 - e.eccentricity * std::cos(ea));
    const double v = 2.0 * std::atan(std::sqrt((1.0 + e.eccentricity) / (1.0 - e.eccentricity)) * std::tan(ea / 2.0));
    const double l = v + perihelion;
    r = e.semiMajorAxis * (1.0 - e.eccentricity * e.eccentricity) / (1.0 + e.eccentricity * std::cos(v));
    const double node = e.ascendingNode * kDegree;
    const double inc = e.inclination * kDegree;
    const double psi = std::asin(std::sin(l - node) * std::sin(inc));
    const double lp = std::atan2(std::sin(l - node) * std::cos(inc), std::cos(l - node)) + node;
    const double rp = r * std::cos(psi);
    out[0] = rp * std::cos(lp);
    out[1] = rp * std::sin(lp);
    out[2] = r * std::sin(psi);
}
}  // namespace

const char* PlanetName(Planet planet) {
    static const char* kNames[kPlanetCount] = {"Mercury", "Venus", "Mars", "Jupiter", "Saturn"};
    return planet >= 0 && planet < kPlanetCount ? kNames[planet] : "";
}

PlanetPosition ComputePlanet(Planet planet, double d) {
    const int row = planet < kMars ? planet : planet + 1;
    double p[3], earth[3], r = 0.0, rEarth = 0.0;
    Heliocentric(kElements[row], d, false, p, r);
    Heliocentric(kElements[kEarthRow], d, true, earth, rEarth);
    const double g[3] = {p[0] - earth[0], p[1] - earth[1], p[2] - earth[2]};
    PlanetPosition out;
    out.distance = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    out.sunDistance = r;
    // The elements refer to the equinox of 1990.0: add the general precession
    // in longitude (50.29" a year) to come to the equinox of date.
    const double precession = 50.29 / 3600.0 * kDegree * (d / 365.25);
    out.eclipticLongitude = std::fmod(std::atan2(g[1], g[0]) + precession + 2 * kTwoPi, kTwoPi);
    out.eclipticLatitude = std::atan2(g[2], std::hypot(g[0], g[1]));
    const double cosPhase = (r * r + out.distance * out.distance - rEarth * rEarth) / (2.0 * r * out.distance);
    out.phaseAngle = std::acos(std::fmax(-1.0, std::fmin(1.0, cosPhase)));
    const double i = out.phaseAngle / kDegree;
    const double base = 5.0 * std::log10(r * out.distance);
    switch (planet) {
        case kMercury: out.magnitude = -0.42 + base + 0.0380 * i - 0.000273 * i * i + 0.000002 * i * i * i; break;
        case kVenus: out.magnitude = base - 4.34 + 0.013 * i + 4.2e-7 * i * i * i; break;
        case kMars: out.magnitude = -1.52 + base + 0.016 * i; break;
        case kJupiter: out.magnitude = -9.40 + base + 0.005 * i; break;
        // Saturn without the ring term, which needs the ring's tilt toward the earth.
        case kSaturn: out.magnitude = -8.88 + base; break;
        default: break;
    }
    return out;
}

}  // namespace Welkin
