// The sun as the viewer's sky shows it over the scene: the atmosphere
// engine's ephemeris for the local clock time of the site (the zone derived
// from the longitude, no daylight saving), lifted by the air's refraction and
// turned with the sky by the scene's sun azimuth, in scene axes (y up).
#pragma once

#include "SunRequest.h"

struct SunSite {
    double latitude = 0.0;    // degrees, north positive
    double longitude = 0.0;   // degrees, east positive
    double sunAzimuth = 0.0;  // radians: the sky's turn about the vertical
};

struct SunSight {
    double direction[3] = {0, 1, 0};  // unit vector toward the apparent sun, scene axes
    double apparentAltitude = 0.0;    // degrees above the horizon, refraction included
};

class SceneSun {
public:
    explicit SceneSun(const SunSite& site);
    ~SceneSun();
    SceneSun(const SceneSun&) = delete;
    SceneSun& operator=(const SceneSun&) = delete;

    // `seconds` local clock seconds after midnight of `date` (may reach 86400).
    SunSight At(const SunDate& date, double seconds);

    // The time zone of the site in whole hours (negative west), as the viewer derives it.
    int ZoneHours() const { return zone_; }

private:
    struct Engine;
    Engine* engine_;
    SunSite site_;
    int zone_;
};
