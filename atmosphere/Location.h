#pragma once

namespace Welkin {

// Observer position: degrees north and east positive, metres above sea level.
struct Location {
    double latitude = 30.0;
    double longitude = -122.0;
    double altitude = 100.0;

    bool operator==(const Location& o) const {
        return latitude == o.latitude && longitude == o.longitude && altitude == o.altitude;
    }
    bool operator!=(const Location& o) const { return !(*this == o); }

    // Defaults above, overridden by "default-latitude", "default-longitude",
    // "default-altitude".
    static Location FromConfiguration();
};

}  // namespace Welkin
