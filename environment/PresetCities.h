// The cities the location dialog offers, in the order of its list: the
// prefecture and the city (UTF-8, shown as they are, not translated) with
// latitude and longitude in decimal degrees, north and east positive.
#pragma once

#include <array>
#include <optional>

struct PresetCity {
    const char* name;
    double latitude;
    double longitude;
};

constexpr int kPresetCityCount = 161;

extern const std::array<PresetCity, kPresetCityCount> kPresetCities;

// Index of the first city whose latitude and longitude both lie less than
// 0.01 degrees from the given ones; none when no city is that close.
std::optional<int> FindPresetCity(double latitude, double longitude);
