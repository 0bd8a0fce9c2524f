#pragma once

namespace Welkin {

// A civil date and clock time with its zone and daylight-saving flag.
class LocalTime {
public:
    // Built from the defaults below, overridden by the "default-year", "default-month",
    // "default-day", "default-hour", "default-minute", "default-second", "default-dst"
    // and "default-timezone" configuration keys where present.
    LocalTime();
    virtual ~LocalTime() = default;

    bool operator==(const LocalTime& o) const;
    bool operator!=(const LocalTime& o) const { return !(*this == o); }

    // Universal time of this clock time in hours (may fall outside 0..24).
    double UniversalHours() const;
    // Julian day of this moment (UT); with deltaT, terrestrial time (UT + 65 s).
    double JulianDay(bool deltaT) const;
    double JulianCenturiesJ2000(bool deltaT) const;
    double DaysSince1990(bool deltaT) const;

    int year = 2006;
    int month = 8;
    int day = 22;
    int hour = 12;
    int minutes = 0;
    double timeZone = -8.0;  // hours east of UTC
    double seconds = 0.0;
    bool dst = true;  // daylight-saving time: the clock runs one hour ahead
};

}  // namespace Welkin
