// The time dialog's fields (date, hour, minute of the local clock of the
// observer's longitude zone) and the scene's Julian day, both ways.
#pragma once

struct LocalTimeFields {
    int year = 2009;
    int month = 7;  // 1 to 12
    int day = 1;
    int hour = 10;  // 0 to 23
    int minute = 0; // 0 to 59
    bool operator==(const LocalTimeFields& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute;
    }
};

// The local date and time of a Julian day at `longitude`, to the minute.
// Half a second is added first, as the status line does, so a time stored
// a hair below the full hour (10:00 kept as 9:59:59.99996) reads 10:00 in
// both places; the half second also carries into the next day.
LocalTimeFields LocalTimeFieldsFromJulianDay(double julianDay, double longitude);

// The Julian day of the fields at `longitude`; seconds are 0.
double JulianDayFromLocalTimeFields(const LocalTimeFields& fields, double longitude);
