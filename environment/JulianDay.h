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
};

LocalClockTime ToLocalClockTime(double julianDay, double longitude);
