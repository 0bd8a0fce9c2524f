// Where the sun stands for a scene time and place, from a short solar theory
// (mean elements of the sun's apparent orbit and a two-term equation of the
// centre). Used for the light when no simulated sky provides the sun.
#pragma once

struct ComputedSun {
    double rightAscension = 0;  // degrees, [0, 360)
    double declination = 0;     // degrees
    double azimuth = 0;         // degrees, from south, westward positive
    double altitude = 0;        // degrees above the horizon
};

// `julianDay` in universal time; latitude and longitude in degrees, north and
// east positive.
ComputedSun ComputeSun(double julianDay, double latitude, double longitude);
