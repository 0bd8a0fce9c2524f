/*
 * Hands the scene's observer place and Julian-day time to the sky model, and advances the scene
 * clock. Each field is passed on only when it is in range, so a bad value leaves the sky's
 * previous one in place rather than setting it.
 */
#include "SkyAdapter.h"

#include <cmath>

#include "EnvironmentRules.h"
#include "JulianDay.h"
#include "SceneSettings.h"
#include "atmosphere/Atmosphere.h"
#include "atmosphere/LocalTime.h"
#include "atmosphere/Location.h"

void ApplySceneLocation(Welkin::Atmosphere& atmosphere, const SceneSettings& settings) {
    Welkin::AtmosphericConditions& conditions = atmosphere.GetConditions();
    Welkin::Location location = conditions.GetLocation();
    const double latitude = settings.observerLatitude, longitude = settings.observerLongitude;
    // A value out of range, or NaN, fails the test and keeps the sky's current coordinate.
    if (latitude >= -90 && latitude <= 90) location.latitude = latitude;
    if (longitude >= -180 && longitude <= 180) location.longitude = longitude;
    conditions.SetLocation(location);
}

void ApplySceneTime(Welkin::Atmosphere& atmosphere, const SceneSettings& settings) {
    if (!std::isfinite(settings.time)) return;
    // A non-finite longitude is read as 0, both for the calendar and for the time zone.
    const double longitude = std::isfinite(settings.observerLongitude) ? settings.observerLongitude : 0.0;
    const CalendarTime calendar = JulianDayToCalendar(settings.time, longitude);
    Welkin::LocalTime time;
    // The calendar is the clock of the longitude's zone, so the sky is told
    // that zone; with any other the sun would stand hours off the clock.
    time.timeZone = LongitudeTimeZone(longitude);
    time.dst = false;
    // Years before 1582 leave the sky's year as it was.
    if (calendar.year >= 1582) time.year = calendar.year;
    if (calendar.month >= 1 && calendar.month <= 12) time.month = calendar.month;
    if (calendar.day >= 1 && calendar.day <= 31) time.day = calendar.day;
    const double hour = std::floor(calendar.hour);
    const double minutes = std::floor((calendar.hour - hour) * 60);
    // Seconds keep their fraction: calendar.hour 14.2525 gives hour 14, minutes floor(0.2525 × 60)
    // = floor(15.15) = 15, and seconds (15.15 − 15) × 60 = 9.
    const double seconds = ((calendar.hour - hour) * 60 - minutes) * 60;
    // Each part is checked on its own, and a part outside its range leaves the sky's value for
    // that part alone.
    if (hour >= 0 && hour <= 23) time.hour = static_cast<int>(hour);
    if (minutes >= 0 && minutes <= 59) time.minutes = static_cast<int>(minutes);
    if (seconds >= 0 && seconds < 60) time.seconds = seconds;
    atmosphere.GetConditions().SetTime(time);
}

bool AdvanceSceneClock(SceneSettings& settings, double elapsed) {
    const double next = AdvanceSceneTime(settings.time, settings.timeScale, elapsed);
    // A step that leaves the time unchanged, as a zero time scale does, or that produces a
    // non-finite time is not stored, and false reports that nothing changed.
    if (next == settings.time || !std::isfinite(next)) return false;
    settings.time = next;
    return true;
}
