#pragma once

namespace Welkin {

enum Planet { kMercury = 0, kVenus = 1, kMars = 2, kJupiter = 3, kSaturn = 4, kPlanetCount = 5 };

// Geocentric place of a planet, ecliptic of date.
struct PlanetPosition {
    double eclipticLongitude = 0.0;  // radians
    double eclipticLatitude = 0.0;   // radians
    double distance = 0.0;           // from the earth, AU
    double sunDistance = 0.0;        // from the sun, AU
    double phaseAngle = 0.0;         // sun-planet-earth angle, radians
    double magnitude = 0.0;          // apparent visual magnitude
};

// Planets from mean orbital elements of the epoch 1990 January 0.0 and a
// one-term equation of the centre (pocket-calculator accuracy, about a degree
// for the inner planets and a fraction of one for the outer ones).
// daysSince1990 counts from 1990 January 0.0 (JD 2447891.5).
PlanetPosition ComputePlanet(Planet planet, double daysSince1990);

const char* PlanetName(Planet planet);

}  // namespace Welkin
