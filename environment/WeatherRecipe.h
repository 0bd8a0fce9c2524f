// What each weather type of the simulated sky is made of: its cloud layers,
// its haze and its precipitation.
#pragma once

#include <string>
#include <vector>

// Layer kinds by the atmosphere's factory codes.
enum CloudLayerKind : int {
    kCirrusLayer = 1,
    kStratusLayer = 3,
    kCumulusCongestusLayer = 5,
    kCumulonimbusLayer = 6,
    kInfiniteCumulusCongestusLayer = 7,
    kInfiniteCumulusMediocrisLayer = 8,
};

struct CloudLayerRecipe {
    int kind = 0;
    double altitude = 0;   // base, metres
    double thickness = 0;  // metres
    double lengthZ = 0;    // extent along z, metres
    double widthX = 0;     // extent along x, metres
    double density = 0;    // coverage 0..1
};

enum class HazeKind { Reset, Weather };

// Precipitation types of the atmosphere's conditions.
enum PrecipitationKind : int { kNoRain = 0, kRainfall = 1, kSnowfall = 2 };

struct WeatherRecipe {
    std::vector<CloudLayerRecipe> layers;  // in the order they are added
    HazeKind haze = HazeKind::Reset;
    int precipitation = kNoRain;
    double precipitationIntensity = 0;
};

// The recipe of a weather key; a key that is none of the eight types (for
// example "Texture") gets no layers, the reset haze and no precipitation.
WeatherRecipe FindWeatherRecipe(const std::string& type);

// The haze handed to the sky: the reset haze (depth 0) or the weather haze
// with the row's depth; the same grey and density for both.
struct HazeValues {
    double r = 0.8, g = 0.8, b = 0.8;
    double depth = 0;
    double density = 0.001;
};
HazeValues ResetHaze();
HazeValues WeatherHaze(double depth);

// The two wind volumes, both blowing toward 90 degrees: the row's speed from
// 499 m to 10000 m, a quarter of it from -10000 m to 499 m.
struct WindVolumeRecipe {
    double minimumAltitude, maximumAltitude, speed, direction;
};
std::vector<WindVolumeRecipe> WindVolumesFor(double windSpeed);
