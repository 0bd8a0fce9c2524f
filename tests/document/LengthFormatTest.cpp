#include <gtest/gtest.h>

#include "CommaLocale.h"
#include "LengthFormat.h"

TEST(LengthFormat, ParseLengthCases) {
    struct Case {
        const char* text;
        bool ok;
        double metres;
    } cases[] = {
        {"1 1/2 m", true, 1.5},   // mixed number
        {"25", true, 0.025},      // no unit: millimetres
        {"1500", true, 1.5},
        {"150cm", true, 1.5},
        {"3/4", true, 0.00075},
        {"1.5m", true, 1.5},
        {"2m50", true, 2.0},      // text after the unit is ignored
        {"  1.5 m \t", true, 1.5},
        {"1\t1/2\nm", true, 1.5}, // tabs and line feeds separate parts too
        {"1   1/2m", true, 1.5},
        {"12mm", true, 0.012},
        {"0", true, 0.0},
        {"-3/-4 m", true, 0.75},  // only the result's sign counts
        {".5m", true, 0.5},
        {"3/0 cm", false, 0},     // zero denominator
        {"1/0", false, 0},
        {"abc", false, 0},
        {"5M", false, 0},         // capital M is no unit and 5M no number
        {"1.5M", false, 0},
        {"-5 mm", false, 0},      // negative
        {"-1.5m", false, 0},
        {"", false, 0},
        {"m", false, 0},
        {"1 2", false, 0},        // the second part must be a fraction
        {"1/2 1", false, 0},      // the first part must be a decimal
        {"1 1/2 1/2", false, 0},  // at most two parts
        {"1.5/2", false, 0},      // fractions are of integers
        {"1e3", false, 0},        // no exponents in typed lengths
        {"nan", false, 0},
        {"1,5m", false, 0},
    };
    for (const Case& c : cases) {
        const std::optional<double> metres = ParseLength(c.text);
        EXPECT_EQ(metres.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok && metres) {
            EXPECT_DOUBLE_EQ(*metres, c.metres) << '"' << c.text << '"';
        }
    }
}

TEST(LengthFormat, FormatLengthCases) {
    struct Case {
        int unit, decimals;
        double metres;
        const char* text;
    } cases[] = {
        {3, 1, 1.234, "123.4cm"}, {3, 1, 1.6, "160.0cm"},  {2, 2, 1.6, "1600.00mm"},
        {4, 3, 1.5, "1.500m"},    {4, 0, 1.6, "2m"},       {7, 0, 1.6, "1600mm"},  // unknown unit: millimetres
        {0, 1, 0.5, "500.0mm"},   {2, -1, 1.6, "1600mm"},  // negative decimals count as none
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLength(c.unit, c.decimals, c.metres), c.text);
}

TEST(LengthFormat, ShownLengthsParseBackInEveryUnit) {
    for (int unit : {2, 3, 4}) {
        for (double metres : {0.0, 0.025, 1.5, 1.6, 12.25}) {
            const std::string text = FormatLength(unit, 3, metres);
            const std::optional<double> back = ParseLength(text);
            ASSERT_TRUE(back) << text;
            EXPECT_NEAR(*back, metres, 1e-9) << text;
        }
    }
}

TEST(LengthFormat, CommaLocaleKeepsTheDecimalPoint) {
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    EXPECT_EQ(FormatLength(3, 1, 1.234), "123.4cm");
    ASSERT_TRUE(ParseLength("1.5m"));
    EXPECT_DOUBLE_EQ(*ParseLength("1.5m"), 1.5);
}
