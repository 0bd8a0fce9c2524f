// The command line of tessarine-sun and the material scripts' depth writes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "MaterialDepthWrites.h"
#include "SunRequest.h"

namespace {
// Splits on whitespace, so no argument can contain a space.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
}  // namespace

// "--hours 09:30-17" gives 9.5 to 17. A single --date sets both ends of the range, and --ground
// keeps its second value, 1.5, as the spacing. With no --rule, minHours is 2 and share is
// negative.
TEST(SunCommandLine, ReadsTheContractAndTheRulesSetTheirDayAndThresholds) {
    SunRequest r;
    std::string error;
    ASSERT_TRUE(SunCommandLine::Parse(
        Words("p.zts --date 2027-03-21 --hours 09:30-17 --step 2.5 --points w.csv --ground 0 1.5 --out o"), r, error))
        << error;
    EXPECT_EQ(r.package, "p.zts");
    EXPECT_EQ(r.fromDate, (SunDate{2027, 3, 21}));
    EXPECT_EQ(r.toDate, r.fromDate);
    EXPECT_DOUBLE_EQ(r.hourFrom, 9.5);
    EXPECT_DOUBLE_EQ(r.hourTo, 17);
    EXPECT_DOUBLE_EQ(r.stepMinutes, 2.5);
    EXPECT_DOUBLE_EQ(r.groundSpacing, 1.5);
    EXPECT_DOUBLE_EQ(r.minHours, 2.0);
    EXPECT_LT(r.share, 0);

    // The boverket rule fills in 9 to 17, 5 hours and half the points, without any explicit hours.
    SunRequest b;
    ASSERT_TRUE(SunCommandLine::Parse(Words("p.zts --date 2027-03-20 --rule boverket --ground 0 1 --out o"), b, error))
        << error;
    EXPECT_DOUBLE_EQ(b.hourFrom, 9);
    EXPECT_DOUBLE_EQ(b.hourTo, 17);
    EXPECT_DOUBLE_EQ(b.minHours, 5);
    EXPECT_DOUBLE_EQ(b.share, 0.5);

    SunRequest a;
    ASSERT_TRUE(SunCommandLine::Parse(Words("p.zts --date 2027-06-21 --rule adg --points w.csv --out o"), a, error));
    EXPECT_DOUBLE_EQ(a.hourTo, 15);
    EXPECT_DOUBLE_EQ(a.share, 1.0);

    // The custom rule takes "75%" as 0.75. The --entities option collects the words that follow it
    // until the next option. Day 999 is clipped to 364, the last zero-based day of 2027.
    SunRequest c;
    ASSERT_TRUE(SunCommandLine::Parse(
        Words("p.zts --from-date 2027-01-01 --to-date 2027-12-31 --days 100:999 --rule custom --min-hours 400 "
              "--share 75% --entities Terrace Garden --out o"),
        c, error))
        << error;
    EXPECT_EQ(c.lastDay, 364) << "a slice past the end stops at the last day";
    EXPECT_DOUBLE_EQ(c.share, 0.75);
    EXPECT_EQ(c.entities, (std::vector<std::string>{"Terrace", "Garden"}));
}

// The round trips cover a leap day, 1900-03-01 (1900 is not a leap year), and 2000-02-29 (2000
// is).
TEST(SunCommandLine, DayNumbersStepThroughLeapYearsAndMonthEnds) {
    for (SunDate d : {SunDate{2024, 2, 28}, SunDate{2024, 2, 29}, SunDate{2027, 12, 31}, SunDate{1900, 3, 1},
                      SunDate{2000, 2, 29}}) {
        EXPECT_EQ(DateFromDayNumber(DayNumber(d)), d) << FormatDate(d);
    }
    // Because 2024 is a leap year, Feb 28 to Mar 1 is 2 days. Since 2026 is not, a whole year is
    // 365 days, and one day past Dec 31 rolls into the next year.
    EXPECT_EQ(DayNumber({2024, 3, 1}) - DayNumber({2024, 2, 28}), 2);
    EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 1, 1}), 365);
    EXPECT_EQ(FormatDate(DateFromDayNumber(DayNumber({2027, 12, 31}) + 1)), "2028-01-01");
}

// Solid has no depth_write and so writes depth. Glass is decided by its first pass alone, and
// Later by its first technique, whose pass is silent. "false" counts as off, and the quoted name
// is stored without its quotes. The count of 4 shows that the comment mentioning depth_write off
// is ignored.
TEST(MaterialDepthWrites, OnlyTheFirstPassOfTheFirstTechniqueCounts) {
    std::map<std::string, bool> writes;
    ReadMaterialDepthWrites(R"(
// a comment with depth_write off
material Solid { technique fixed { scheme fixed pass { diffuse 1 1 1 1 } } }
material Glass
{
    technique fixed
    {
        pass
        {
            scene_blend alpha_blend
            depth_write off
            texture_unit { texture glass.png }
        }
        pass { depth_write on }
    }
}
material Later { technique a { pass { } } technique b { pass { depth_write off } } }
material "Quoted name" { technique { pass { texture_unit { } depth_write false } } }
)",
                            writes);
    EXPECT_EQ(writes.size(), 4u);
    EXPECT_TRUE(writes.at("Solid"));
    EXPECT_FALSE(writes.at("Glass"));
    EXPECT_TRUE(writes.at("Later"));
    EXPECT_FALSE(writes.at("Quoted name"));
}
