/*
 * Formats the location dialog's degree fields and parses them back, refusing texts that are not
 * numbers and coordinates off the globe.
 */
#include "LocationInput.h"

#include "CNumberText.h"

namespace {
constexpr double kMaxLatitude = 90;
constexpr double kMaxLongitude = 180;
}  // namespace

std::string FormatLocationDegrees(double degrees) { return FormatC("%0.2f", degrees); }

std::optional<GeoLocation> ParseLocation(const std::string& latitudeText, const std::string& longitudeText) {
    GeoLocation location;
    if (!ParseCDouble(latitudeText, location.latitude) || !ParseCDouble(longitudeText, location.longitude))
        return std::nullopt;
    // Both ends are included: 90 and -180 are accepted, while 90.5 or -180.01 gives none.
    if (location.latitude < -kMaxLatitude || location.latitude > kMaxLatitude) return std::nullopt;
    if (location.longitude < -kMaxLongitude || location.longitude > kMaxLongitude) return std::nullopt;
    return location;
}
