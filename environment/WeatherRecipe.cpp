/*
 * Maps a weather key to its recipe by exact, case-sensitive string match. The shared deck
 * constants and Overcast keep "Cloudy2", "Rain" and "Snow" identical in layers and haze; they
 * differ only in precipitation. The haze and wind builders below are plain value producers for the
 * weather adapter.
 */
#include "WeatherRecipe.h"

namespace {
// The fields follow CloudLayerRecipe order: kind, base altitude, thickness, z length, x width,
// density. For example, this cirrus sits at 8000 m with zero thickness, spans 200 km by 200 km and
// has full coverage.
const CloudLayerRecipe kCirrusDeck{kCirrusLayer, 8000, 0, 200000, 200000, 1.0};
const CloudLayerRecipe kCumulusDeck{kStratusLayer, 2000, 100, 300000, 300000, 0.85};
const CloudLayerRecipe kLowCongestus{kInfiniteCumulusCongestusLayer, 500, 1000, 30000, 30000, 0.5};

WeatherRecipe Overcast() {
    WeatherRecipe recipe;
    recipe.layers = {kCumulusDeck, kLowCongestus};
    recipe.haze = HazeKind::Weather;
    return recipe;
}
}  // namespace

// A key that matches no branch returns the default-built recipe unchanged.
WeatherRecipe FindWeatherRecipe(const std::string& type) {
    WeatherRecipe recipe;
    if (type == "Fine1") {
        recipe.layers = {kCirrusDeck};
    } else if (type == "Fine2") {
        recipe.layers = {kCirrusDeck, {kInfiniteCumulusMediocrisLayer, 1000, 500, 30000, 30000, 0.15}};
    } else if (type == "Cloudy1") {
        recipe.layers = {{kStratusLayer, 2500, 0, 300000, 300000, 0.6},
                         {kInfiniteCumulusCongestusLayer, 1000, 500, 30000, 30000, 0.5}};
    } else if (type == "Cloudy2") {
        recipe = Overcast();
    } else if (type == "Rain") {
        recipe = Overcast();
        recipe.precipitation = kRainfall;
        recipe.precipitationIntensity = 30;
    } else if (type == "Snow") {
        recipe = Overcast();
        recipe.precipitation = kSnowfall;
        recipe.precipitationIntensity = 30;
    } else if (type == "Storm") {
        recipe.layers = {{kCumulusCongestusLayer, 2000, 500, 30000, 30000, 0.85},
                         {kCumulonimbusLayer, 1000, 500, 30000, 30000, 0.85}};
        recipe.haze = HazeKind::Weather;
        recipe.precipitation = kRainfall;
        recipe.precipitationIntensity = 30;
    }
    // "ClearSky" and every other key: a clear sky.
    return recipe;
}

// The member defaults give grey 0.8, depth 0 and density 0.001.
HazeValues ResetHaze() { return HazeValues{}; }

HazeValues WeatherHaze(double depth) {
    HazeValues haze;
    haze.depth = depth;
    return haze;
}

std::vector<WindVolumeRecipe> WindVolumesFor(double windSpeed) {
    // The two volumes meet at 499 m. For windSpeed 20, the upper volume blows at 20 and the lower
    // at 5, both toward 90 degrees.
    return {{499, 10000, windSpeed, 90}, {-10000, 499, windSpeed / 4, 90}};
}
