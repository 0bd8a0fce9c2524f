/*
 * Checks the date conversions the environment code relies on: the whole-hour zone derived from a
 * longitude, calendar date and local hour to Julian day, the way back to the calendar, and the
 * local clock reading in hours and minutes. Each conversion to and from the calendar gets the same
 * longitude, so both directions derive the same zone and the round trips can hold.
 */
#include <gtest/gtest.h>

#include "JulianDay.h"

TEST(JulianDay, LongitudeZoneRoundsHalfHoursAwayAndKeepsTheSign) {
    struct Case {
        double longitude;
        int zone;
    } cases[] = {
        {139.41, 9}, {139.46, 9}, {127.41, 8}, {-74, -5}, {0, 0},   {7.49, 0},
        {7.5, 1},    {-7.5, -1},  {180, 12},   {-180, -12}, {151.2, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(LongitudeTimeZone(c.longitude), c.zone) << c.longitude;
}

TEST(JulianDay, KnownDates) {
    // 1 July 2009 10:00 at 139.46 E (zone 9) is 01:00 UT.
    EXPECT_NEAR(CalendarToJulianDay(2009, 7, 1, 10, 139.46), 2455013.5416666665, 1e-9);
    EXPECT_DOUBLE_EQ(CalendarToJulianDay(2000, 1, 1, 12, 0), 2451545.0);  // J2000.0
    EXPECT_DOUBLE_EQ(CalendarToJulianDay(1957, 10, 4, 0.81 * 24, 0), 2436116.31);
    EXPECT_DOUBLE_EQ(CalendarToJulianDay(333, 1, 27, 12, 0), 1842713.0);  // Julian calendar
    // Same local clock time, different zones: the earlier UT lies east.
    EXPECT_NEAR(CalendarToJulianDay(2009, 7, 1, 10, 0) - CalendarToJulianDay(2009, 7, 1, 10, 139.46), 9.0 / 24, 1e-9);
    // West of Greenwich the zone is negative, so the same clock time is a later UT: at -74, zone
    // -5, 10:00 local is 15:00 UT.
    EXPECT_NEAR(CalendarToJulianDay(2009, 7, 1, 10, -74) - CalendarToJulianDay(2009, 7, 1, 10, 0), 5.0 / 24, 1e-9);
}

TEST(JulianDay, BackToTheCalendar) {
    struct Case {
        double julianDay, longitude;
        int year, month, day;
        double hour;
    } cases[] = {
        {2455013.5416666665, 139.46, 2009, 7, 1, 10.0},
        {2451545.0, 0, 2000, 1, 1, 12.0},
        {2436116.31, 0, 1957, 10, 4, 0.81 * 24},
        {1842713.0, 0, 333, 1, 27, 12.0},
        {2451544.5, -74, 1999, 12, 31, 19.0},   // midnight UT is the evening before in the west
        {2451603.5, 0, 2000, 2, 29, 0.0},       // leap day of a century divisible by 400
        {2415079.5, 0, 1900, 3, 1, 0.0},        // 1900 has no 29 February
    };
    // Each Julian day is converted back with the longitude it was made for, so the expected hour
    // is local clock time, not UT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.julianDay);
        const CalendarTime t = JulianDayToCalendar(c.julianDay, c.longitude);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_NEAR(t.hour, c.hour, 1e-6);
    }
}

TEST(JulianDay, RoundTripsEveryDayOverCenturiesAndZones) {
    const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const double longitudes[] = {0, 139.41, -74, 127.41, -179.9};
    for (int year : {1600, 1700, 1899, 1900, 1970, 1999, 2000, 2009, 2024, 2100, 2400}) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            // February has 28 days only in non-leap years, so 1900 and 2100 are not leap years,
            // while 1600, 2000 and 2400 are.
            const int days = month == 2 && !leap ? 28 : kDaysInMonth[month - 1];
            for (int day = 1; day <= days; ++day) {
                for (double longitude : longitudes) {
                    // As day and month vary, the hour ranges from 0.25 to 23.25, so with zones
                    // down to -12 at -179.9 many times cross midnight UT and must still return to
                    // the same calendar day.
                    const double hour = (day * 7 + month) % 24 + 0.25;
                    const CalendarTime t = JulianDayToCalendar(CalendarToJulianDay(year, month, day, hour, longitude), longitude);
                    ASSERT_EQ(t.year, year) << month << "/" << day << " at " << longitude;
                    ASSERT_EQ(t.month, month) << year << "/" << day;
                    ASSERT_EQ(t.day, day) << year << "/" << month;
                    ASSERT_NEAR(t.hour, hour, 1e-6);
                }
            }
        }
    }
}

// 13:59:59.6 plus half a second is 14:00:00.1 and reads 14:00, while 13:59:59.4 stays 13:59;
// 23:59:59 plus half a second stays on the 21st.
TEST(JulianDay, LocalClockAddsHalfASecondBeforeTruncating) {
    struct Case {
        double hour;  // local clock time of 21 June 2010
        int expectedHours, expectedMinutes, expectedDay;
    } cases[] = {
        {13 + 59.0 / 60 + 59.6 / 3600, 14, 0, 21},
        {13 + 59.0 / 60 + 59.4 / 3600, 13, 59, 21},
        {10.0, 10, 0, 21},
        {14.5, 14, 30, 21},
        {0.0, 0, 0, 21},
        {23 + 59.0 / 60 + 59.0 / 3600, 23, 59, 21},
    };
    for (double longitude : {139.41, -74.0, 0.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hour);
            const LocalClockTime clock = ToLocalClockTime(CalendarToJulianDay(2010, 6, 21, c.hour, longitude), longitude);
            EXPECT_EQ(clock.year, 2010);
            EXPECT_EQ(clock.month, 6);
            EXPECT_EQ(clock.day, c.expectedDay);
            EXPECT_EQ(clock.hours, c.expectedHours);
            EXPECT_EQ(clock.minutes, c.expectedMinutes);
        }
    }
}
