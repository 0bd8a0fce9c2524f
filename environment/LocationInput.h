// The observer location as the location dialog shows and reads it: decimal
// degrees with two decimals, latitude in [-90, 90], longitude in [-180, 180].
#pragma once

#include <optional>
#include <string>

struct GeoLocation {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
};

// The text of one field: "%0.2f" with a decimal point, whatever the locale.
std::string FormatLocationDegrees(double degrees);

// Both texts as decimal numbers (surrounding blanks allowed), in range;
// none when either is no number or out of range.
std::optional<GeoLocation> ParseLocation(const std::string& latitudeText, const std::string& longitudeText);
