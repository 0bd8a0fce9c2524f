// Turns a weather type of the background table into the simulated sky's
// weather: cloud layers, wind volumes, haze and precipitation.
#pragma once

#include <string>

#include "WeatherRecipe.h"

class CloudLayerFactory;
struct BackgroundSetting;
namespace Welkin {
class Atmosphere;
}

// Removes every layer, wind volume and precipitation and sets the reset haze;
// returns the haze set.
HazeValues ClearWeather(Welkin::Atmosphere& atmosphere);

// Replaces the wind volumes by the two of `windSpeed`; clouds stay as they are.
void ApplyWind(Welkin::Atmosphere& atmosphere, double windSpeed);

// The whole weather of `row` from scratch: cleared, the two wind volumes, then
// the recipe of the row's type (layers in order, haze, precipitation).
// Returns the haze set.
HazeValues ApplyWeather(Welkin::Atmosphere& atmosphere, const BackgroundSetting& row, CloudLayerFactory& factory);
