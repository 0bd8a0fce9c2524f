// Scene time is a Julian day number in universal time. Local clock time maps
// to it through a zone derived from the observer's longitude alone (whole
// hours, negative west), never from a real time zone.
#pragma once

// floor(|longitude| / 15 + 0.5) hours, with the sign of the longitude.
int LongitudeTimeZone(double longitude);

// Julian day of a local calendar date and fractional hour at `longitude`.
// Dates after the calendar reform of 1582 are Gregorian, earlier ones Julian.
double CalendarToJulianDay(int year, int month, int day, double hour, double longitude);

struct CalendarTime {
    int day = 1;
    double hour = 0;  // fractional hour of the local day, [0, 24)
    int month = 1;
    int year = 2000;
};

// The local calendar date and hour of a Julian day at `longitude`.
CalendarTime JulianDayToCalendar(double julianDay, double longitude);

// Local clock time as the program shows it: half a second is added before
// the hour and the minutes are truncated, so 13:59:59.6 reads 14:00.
struct LocalClockTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hours = 0;    // may reach 24 in the last half second of a day
    int minutes = 0;
    bool operator==(const LocalClockTime& o) const {
        return year == o.year && month == o.month && day == o.day && hours == o.hours && minutes == o.minutes;
    }
};

LocalClockTime ToLocalClockTime(double julianDay, double longitude);

// The same for entering a time (the time dialog): the half second carries
// into the next minute, hour and day, so hours stay 0 to 23. A time stored a
// hair below the full hour (10:00 kept as 9:59:59.99996) reads 10:00 in both.
LocalClockTime ToLocalClockMinute(double julianDay, double longitude);

// The Julian day of a local clock time at `longitude`; seconds are 0.
double JulianDayFromLocalClockTime(const LocalClockTime& clock, double longitude);
