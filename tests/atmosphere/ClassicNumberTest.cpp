/*
 * Checks that ClassicNumber reads text the way atof does under the C locale, and that
 * Configuration, CsvTable and Sky still read "2.2" as 2.2 while a locale with a decimal comma is
 * active. The comma locale is installed only for the length of the second test.
 */
#include "atmosphere/ClassicNumber.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CsvTable.h"
#include "atmosphere/Sky.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Welkin;

TEST(ClassicNumberTest, ReadsLikeAtofWithTheCDecimalPoint) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"2.2", 2.2},    {"+5", 5.0},      {"-0.25", -0.25}, {"1e-3", 0.001}, {"  7.5", 7.5},
                 {"3.5abc", 3.5}, {"abc", 0.0},     {"", 0.0},        {"1,5", 1.0},   {"1e999", INFINITY}};
    // The comma in "1,5" ends the number, so it reads as 1.0. "1e999" overflows to infinity, and
    // text with no leading number reads as 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClassicNumber::ToDouble(c.text), c.value) << c.text;
    EXPECT_EQ(ClassicNumber::ToInt("42"), 42);
    EXPECT_EQ(ClassicNumber::ToInt("+7x"), 7);
    EXPECT_EQ(ClassicNumber::ToInt("x"), 0);
    // A value too large for int is clamped to 2147483647.
    EXPECT_EQ(ClassicNumber::ToInt("99999999999"), 2147483647);
    double v = 9.0;
    // Parse rejects trailing text and nan, and leaves v at 9.0 when it fails.
    EXPECT_FALSE(ClassicNumber::Parse("1.5x", v));
    EXPECT_FALSE(ClassicNumber::Parse("nan", v));
    EXPECT_EQ(v, 9.0);
    EXPECT_TRUE(ClassicNumber::Parse("1.5", v));
    EXPECT_EQ(v, 1.5);
}

// The program sets the process locale from the user's language; the engine's
// files keep their decimal points.
TEST(ClassicNumberTest, ConfigurationAndTablesIgnoreACommaLocale) {
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma on this system";
    // Clears the configuration so that keys from earlier tests cannot change the values read here.
    Configuration::Clear();
    Configuration::Set("sky-box-gamma", "2.2");
    Configuration::Set("sun-luminance-scale", "0.5");
    double gamma = 0.0;
    ASSERT_TRUE(Configuration::Get("sky-box-gamma", gamma));
    EXPECT_DOUBLE_EQ(gamma, 2.2);
    float f = 0.0f;
    ASSERT_TRUE(Configuration::Get("sun-luminance-scale", f));
    EXPECT_FLOAT_EQ(f, 0.5f);

    const CsvTable table("a,b\n0.5,1.25\n");
    EXPECT_DOUBLE_EQ(table.Number(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(table.Number(0, 1), 1.25);

    // The light of a sky built under the comma locale is a real colour.
    Sky sky;
    // The sky is expected to take up the gamma set above.
    EXPECT_DOUBLE_EQ(sky.GetDisplayGamma(), 2.2);
    SkyBodies bodies;
    bodies.sunDirection = Vector3(0.3, 0.5, -0.8).Normalized();
    sky.UpdateBodies(bodies, 100.0);
    const Vector3 light = sky.GetDirectLightColor();
    EXPECT_TRUE(std::isfinite(light.x) && std::isfinite(light.y) && std::isfinite(light.z));
    EXPECT_GT(light.y, 0.1);
    Configuration::Clear();
}
