/*
 * Wraps the atmosphere engine so callers can ask for the sun at a clock time on a date. The
 * constructor fixes the site and its longitude zone once. Each At call rewrites only the date and
 * time in the shared LocalTime before updating the ephemeris. Because At changes engine state, one
 * SceneSun serves one caller at a time.
 */
#include "SceneSun.h"

#include <algorithm>
#include <cmath>

#include "EnvironmentRules.h"
#include "JulianDay.h"
#include "atmosphere/Basis.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/LocalTime.h"
#include "atmosphere/Location.h"
#include "atmosphere/Refraction.h"

struct SceneSun::Engine {
    Welkin::Ephemeris ephemeris;
    Welkin::Basis basis;  // the viewer's axes: right-handed, y up
    Welkin::LocalTime time;
    Welkin::Location location;
};

// The engine is owned through a raw pointer and deleted in the destructor; the header deletes
// copying, so it is never freed twice.
SceneSun::SceneSun(const SunSite& site) : engine_(new Engine), site_(site), zone_(LongitudeTimeZone(site.longitude)) {
    engine_->location.latitude = site.latitude;
    engine_->location.longitude = site.longitude;
    // The clock of the longitude's zone, as the viewer tells the sky.
    engine_->time.timeZone = zone_;
    engine_->time.dst = false;
}

SceneSun::~SceneSun() { delete engine_; }

SunSight SceneSun::At(const SunDate& date, double seconds) {
    Welkin::LocalTime& time = engine_->time;
    time.year = date.year;
    time.month = date.month;
    time.day = date.day;
    // Hour and minutes are zeroed so the whole time of day travels in `seconds`.
    time.hour = 0;
    time.minutes = 0;
    time.seconds = seconds;
    engine_->ephemeris.UpdateEphemeris(time, engine_->location);

    const Welkin::Vector3 geometric = engine_->basis.ToHost(engine_->ephemeris.GetSun().direction);
    const Welkin::Vector3 up = engine_->basis.Up();
    const Welkin::Vector3 seen = Welkin::Refraction::Apply(geometric, up);
    // A turn about the vertical leaves altitude unchanged, so the altitude below can use the
    // unturned vectors.
    const EnvVector turned = RotateAboutVertical({seen.x, seen.y, seen.z}, site_.sunAzimuth);

    SunSight sight;
    for (int i = 0; i < 3; ++i) sight.direction[i] = turned[i];
    // The clamp keeps asin defined when rounding pushes the dot product of two unit vectors just
    // past ±1.
    const double trueAltitude = std::asin(std::clamp(geometric.Dot(up), -1.0, 1.0)) * 180.0 / M_PI;
    sight.apparentAltitude = Welkin::Refraction::ApparentAltitude(trueAltitude);
    return sight;
}
