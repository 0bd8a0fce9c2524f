/*
 * Tests FormatStatusFields, which turns a StatusValues snapshot into seven status-bar strings, and
 * FormatSpeedLevel for the speed factor alone. Values builds one fixed snapshot that each test
 * copies and changes in one or two fields. The tests cover the length unit and precision, the time
 * zone taken from the longitude, the sign letters of the location, and catalogue formats that are
 * used only when their conversions match the built-in ones. They also check that the output keeps
 * a decimal point under a comma-decimal locale.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CommaLocale.h"
#include "JulianDay.h"
#include "StatusText.h"
#include "Translation.h"

namespace {
// Eye height 1.6 with unit 3 shows as 160.0cm and speed level 2 as x3; the time sits 0.4 seconds
// before a whole minute, so the shown minute has to be rounded.
StatusValues Values() {
    StatusValues v;
    v.eyeHeight = 1.6f;
    v.lengthUnit = 3;
    v.lengthPrecision = 1;
    v.fieldOfView = static_cast<float>(60.0 / 180.0 * 3.14159265358979323846);
    v.movementSpeed = 2;
    v.longitude = 139.41f;
    v.latitude = 35.41f;
    // Local 13:59:59.6 in the zone of this longitude; the status shows it as 14:00.
    v.time = CalendarToJulianDay(2010, 6, 21, 13 + 59.0 / 60 + 59.6 / 3600, v.longitude);
    v.timeScale = 3600;
    v.framesPerSecond = 59.94f;
    v.triangles = 123456;
    v.batches = 78;
    return v;
}

// Restores the identity catalogue after a test installs one.
struct CatalogueGuard {
    ~CatalogueGuard() { SetTranslateFunction(nullptr); }
};
}  // namespace

TEST(StatusText, AllSevenFields) {
    const auto fields = FormatStatusFields(Values());
    EXPECT_EQ(fields[0], "Cam Height: 160.0cm");
    EXPECT_EQ(fields[1], "Cam FOV: 60.0deg");
    EXPECT_EQ(fields[2], "Cam Speed: x3");
    EXPECT_EQ(fields[3], "Time: 6/21 14:00") << "13:59:59.6 carries into the next minute";
    EXPECT_EQ(fields[4], "Time Scale: x3600.0");
    EXPECT_EQ(fields[5], "Loc.: 35.4N 139.4E");
    EXPECT_EQ(fields[6], "FPS 59.9  TRIS 123456  BAT 78");
}

// Level 0 and above shows as x(level+1), and a negative level as x1/(1-level): -3 gives x1/4 and
// 19 gives x20.
TEST(StatusText, SpeedLevels) {
    struct Case {
        int level;
        const char* factor;
    } cases[] = {{-3, "x1/4"}, {0, "x1"}, {2, "x3"}, {-19, "x1/20"}, {19, "x20"}, {-1, "x1/2"}};
    for (const Case& c : cases) {
        StatusValues v = Values();
        v.movementSpeed = c.level;
        EXPECT_EQ(FormatStatusFields(v)[2], std::string("Cam Speed: ") + c.factor);
        EXPECT_EQ(FormatSpeedLevel(c.level), c.factor);
    }
}

// N or E is shown for zero and positive values and S or W for negative ones, while the number
// keeps its minus sign.
TEST(StatusText, LocationLettersFollowTheSignAndNumbersKeepIt) {
    struct Case {
        float latitude, longitude;
        const char* text;
    } cases[] = {
        {-33.9f, 151.2f, "Loc.: -33.9S 151.2E"},
        {0.0f, 0.0f, "Loc.: 0.0N 0.0E"},
        {35.7f, -139.7f, "Loc.: 35.7N -139.7W"},
    };
    for (const Case& c : cases) {
        StatusValues v = Values();
        v.latitude = c.latitude;
        v.longitude = c.longitude;
        EXPECT_EQ(FormatStatusFields(v)[5], c.text);
    }
}

// The same instant shows a different clock time when only the longitude changes.
TEST(StatusText, TimeUsesTheLongitudeZone) {
    StatusValues v = Values();
    v.time = CalendarToJulianDay(2009, 7, 1, 10, 0);  // 10:00 UT
    v.longitude = -74;                                // zone -5
    EXPECT_EQ(FormatStatusFields(v)[3], "Time: 7/1 05:00");
    v.longitude = 139.41f;                            // zone 9
    EXPECT_EQ(FormatStatusFields(v)[3], "Time: 7/1 19:00");
}

// Unit 9 gives millimetres and unit 4 metres; precision sets the digits after the point, so 1.6 m
// shows as 1.60m with precision 2.
TEST(StatusText, HeightInOtherUnits) {
    StatusValues v = Values();
    v.lengthUnit = 9;
    EXPECT_EQ(FormatStatusFields(v)[0], "Cam Height: 1600.0mm");
    v.lengthUnit = 4;
    v.lengthPrecision = 2;
    EXPECT_EQ(FormatStatusFields(v)[0], "Cam Height: 1.60m");
}

TEST(StatusText, CatalogueFormatsAreUsedOnlyWithTheSameConversions) {
    CatalogueGuard guard;
    // The FOV format keeps its one %.1f and is used; the time scale format asks for two strings
    // where one float is given, so the key is used instead; the height label has no conversions
    // and is taken as it is.
    SetTranslateFunction([](const char* key) -> std::string {
        if (std::strcmp(key, "Cam FOV: %.1fdeg") == 0) return "Blickwinkel: %.1f°";
        if (std::strcmp(key, "Time Scale: x%.1f") == 0) return "Zeit %s %s";  // would read wrong arguments
        if (std::strcmp(key, "Cam Height: ") == 0) return "Augenhöhe: ";
        return key;
    });
    const auto fields = FormatStatusFields(Values());
    EXPECT_EQ(fields[1], "Blickwinkel: 60.0°");
    EXPECT_EQ(fields[4], "Time Scale: x3600.0") << "a catalogue format with other conversions is ignored";
    EXPECT_EQ(fields[0], "Augenhöhe: 160.0cm");
}

// The skip message shows that ScopedCommaLocale may fail to find a comma-decimal locale; when one
// is active, the fields must still use a point.
TEST(StatusText, CommaLocaleKeepsTheDecimalPoint) {
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    const auto fields = FormatStatusFields(Values());
    EXPECT_EQ(fields[1], "Cam FOV: 60.0deg");
    EXPECT_EQ(fields[5], "Loc.: 35.4N 139.4E");
}
