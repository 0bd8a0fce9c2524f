/*
 * Tests for locale-independent number text. Random float bit patterns must survive a FormatCFloat
 * then ParseCFloat round trip bit for bit. ParseCDouble must accept only whole, finite numbers
 * with an optional sign and surrounding blanks. Under a comma-decimal locale from
 * ScopedCommaLocale, parsing and formatting must still use a point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "CNumberText.h"
#include "CommaLocale.h"

TEST(CNumberText, EveryFloatReadsBackExactly) {
    // A fixed seed makes every run test the same patterns.
    std::mt19937 random(20091001);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Raw 32-bit patterns cover every exponent, denormals included. About one in 256 has the
        // all-ones exponent of infinity or NaN and is skipped, roughly 781 of the 200000, which is
        // why more than 190000 must be checked.
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        float back = 0;
        ASSERT_TRUE(ParseCFloat(FormatCFloat(value), back)) << FormatCFloat(value);
        ASSERT_EQ(back, value) << FormatCFloat(value);
        ++checked;
    }
    EXPECT_GT(checked, 190000);
    // The expected texts are the shortest that read back, with no trailing noise digits and no
    // ".0" on whole numbers.
    EXPECT_EQ(FormatCFloat(0.1f), "0.1");
    EXPECT_EQ(FormatCFloat(-131587.0f), "-131587");
}

TEST(CNumberText, ParsingTakesWholeFiniteNumbersOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},   {" 2.25 ", true, 2.25}, {"-3", true, -3},   {"1e-05", true, 1e-5},
        {"+4", true, 4},      {"1,5", false, 0},      {"", false, 0},     {"   ", false, 0},
        {"1.5x", false, 0},   {"nan", false, 0},      {"inf", false, 0},  {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        // Preset to -1 so that a parse reporting success without storing a value would not pass by
        // accident.
        double value = -1;
        EXPECT_EQ(ParseCDouble(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(CNumberText, CommaLocaleChangesNothing) {
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    double value = 0;
    EXPECT_TRUE(ParseCDouble("1.5", value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(ParseCDouble("1,5", value)) << "a German decimal comma is no number in a file";
    EXPECT_EQ(FormatCFixed(1.5, 2), "1.50");
    EXPECT_EQ(FormatCFloat(2.5f), "2.5");
    // 0.25 is exact in binary, so the "%.1f" tie is settled by rounding to even and gives "0.2".
    // The point must stay a point under the comma locale.
    EXPECT_EQ(FormatC("%.1f|%d", 0.25, 3), "0.2|3");
}
