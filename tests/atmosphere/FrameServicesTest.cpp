/*
 * Tests the frame services: the Profiler's static timing table, its report format and print
 * interval, the FrameRateMeter, the seeded random number generator, and the Basis mapping between
 * the engine's east-north-up frame and host axis conventions. Profiler and Configuration are
 * static, so the profiler tests reset both at the start and end to keep their state out of other
 * tests. The frame rate test drives the meter with fixed time points rather than a clock, and the
 * random tests rely on the generator repeating from its seed.
 */
#include "atmosphere/Basis.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/DefaultRandomNumberGenerator.h"

#include <climits>
#include "atmosphere/FrameRateMeter.h"
#include "atmosphere/Profiler.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Welkin;

namespace {

// Add accumulates seconds per name. FormatReport lists names in order, right-aligned, each with
// its average in milliseconds: (0.002 + 0.004) / 2 s gives 3 ms. Formatting resets the counts, so
// a later single Add of 0.001 averages 1 ms.
TEST(Profiler, ReportFormatsAveragesAndResetsCounts) {
    Profiler::Reset();
    Profiler::Add("Ephemeris", 0.002);
    Profiler::Add("Ephemeris", 0.004);
    Profiler::Add("Compute Sky", 0.0005);
    const std::string report = Profiler::FormatReport();
    const std::string separator = "======================================\n";
    EXPECT_EQ(report, separator + "         Compute Sky: 0.50000 ms\n" + "           Ephemeris: 3.00000 ms\n" +
                          separator);
    // After a report the entry stays in the table, but its count is zeroed.
    EXPECT_EQ(Profiler::Table().at("Ephemeris").count, 0);
    Profiler::Add("Ephemeris", 0.001);
    EXPECT_NE(Profiler::FormatReport().find("Ephemeris: 1.00000 ms"), std::string::npos);
    Profiler::Reset();
}

TEST(Profiler, SectionsMeasureOnlyWhenEnabledAndPrintAtMostEveryFiveSeconds) {
    Profiler::Reset();
    Configuration::Clear();
    SetConfigOption("enable-profiling", "True");  // not "true": stays off
    // Configure must run again after the option changes for the new value to take effect.
    Profiler::Configure();
    { ProfileSection s("off"); }
    // A section run while profiling is disabled records nothing.
    EXPECT_TRUE(Profiler::Table().empty());
    // While profiling is disabled, PrintIfDue does not print even at a large time.
    EXPECT_FALSE(Profiler::PrintIfDue(100000));

    SetConfigOption("enable-profiling", "true");
    Profiler::Configure();
    { ProfileSection s("on"); }
    ASSERT_EQ(Profiler::Table().count("on"), 1u);
    EXPECT_EQ(Profiler::Table().at("on").count, 1);
    ::testing::internal::CaptureStdout();
    // Times are in milliseconds. The first call only starts the interval; printing happens once
    // 5000 ms have passed, at 15000 but not at 14999, and the interval then restarts, so 16000
    // prints nothing.
    EXPECT_FALSE(Profiler::PrintIfDue(10000));  // starts the interval
    EXPECT_FALSE(Profiler::PrintIfDue(14999));
    EXPECT_TRUE(Profiler::PrintIfDue(15000));
    EXPECT_FALSE(Profiler::PrintIfDue(16000));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("                  on: "), std::string::npos);
    // Profiling is switched off directly, so later tests do not time their sections.
    Profiler::SetEnabled(false);
    Profiler::Reset();
    Configuration::Clear();
}

// Tick takes a time point and a second counter. The rate is computed only on the tick where the
// counter changes, from that frame's own duration: 30 - 10 = 20 ms gives 1000 / 20 = 50. Ticks
// within the same second keep the rate as it was.
TEST(FrameRateMeter, MeasuresTheFrameThatCrossesIntoANewSecond) {
    using clock = std::chrono::steady_clock;
    FrameRateMeter meter;
    // A default time point serves as the start; only differences between ticks matter.
    const clock::time_point t0{};
    meter.Tick(t0, 100);
    meter.Tick(t0 + std::chrono::milliseconds(10), 100);
    EXPECT_EQ(meter.GetFramesPerSecond(), 0.0);
    meter.Tick(t0 + std::chrono::milliseconds(30), 101);  // a 20 ms frame
    EXPECT_NEAR(meter.GetFramesPerSecond(), 50.0, 1e-9);
    meter.Tick(t0 + std::chrono::milliseconds(35), 101);
    EXPECT_NEAR(meter.GetFramesPerSecond(), 50.0, 1e-9);
}

// The same seed gives the same numbers on every system: the engine's
// sequence is fixed by the standard (its 10,000th output from the default
// seed is 4123659995) and the numbers are made from it by plain arithmetic.
TEST(DefaultRandomNumberGenerator, StaysInRangeAndRepeatsFromItsSeedAnywhere) {
    {
        DefaultRandomNumberGenerator fixed;
        for (int i = 0; i < 9999; ++i) fixed.UniformRandomDouble();
        // The double is the raw output divided by 2^32 - 1, so both 0 and 1 can be reached.
        EXPECT_EQ(fixed.UniformRandomDouble(), 4123659995.0 / 4294967295.0);
        fixed.Seed(DefaultRandomNumberGenerator::kDefaultSeed);
        // The integer draw multiplies a raw output by the range size, 100, and keeps the top 32
        // bits, which maps it into [0, 99].
        EXPECT_EQ(fixed.UniformRandomIntRange(0, 99), static_cast<int>((3499211612ull * 100) >> 32));
        // The float keeps the top 24 bits of a raw output and divides by 2^24 - 1.
        EXPECT_EQ(fixed.UniformRandomFloat(), static_cast<float>(581869302u >> 8) / 16777215.0f);
    }
    DefaultRandomNumberGenerator rng(7);
    double first[5];
    for (double& v : first) v = rng.UniformRandomDouble();
    // Reseeding with 7 replays the same five values, while seed 8 gives a different first value.
    rng.Seed(7);
    for (double v : first) EXPECT_EQ(rng.UniformRandomDouble(), v);
    rng.Seed(8);
    EXPECT_NE(rng.UniformRandomDouble(), first[0]);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const double d = rng.UniformRandomDouble();
        const float f = rng.UniformRandomFloat();
        ASSERT_GE(d, 0.0);
        ASSERT_LE(d, 1.0);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        // Both bounds are inclusive, and 20000 draws must hit both 3 and 5.
        const int n = rng.UniformRandomIntRange(3, 5);
        ASSERT_GE(n, 3);
        ASSERT_LE(n, 5);
        sawLow |= n == 3;
        sawHigh |= n == 5;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(rng.UniformRandomIntRange(4, 4), 4);
    // The widest range there is does not overflow into one sign.
    bool sawNegative = false;
    // The range spans 2^32 values; an overflow in the span would keep every result non-negative,
    // so 100 draws must yield at least one negative.
    for (int i = 0; i < 100; ++i) sawNegative |= rng.UniformRandomIntRange(INT_MIN, INT_MAX) < 0;
    EXPECT_TRUE(sawNegative);
}

TEST(Basis, MapsEastNorthUpToEachHostConvention) {
    struct Case {
        bool rightHanded, yUp;
        Vector3 east, north, up;
    };
    const Case cases[] = {
        {true, true, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {false, true, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {true, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {false, false, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    // East maps to +x in every case, while handedness and yUp choose the axes for north and up.
    for (const Case& c : cases) {
        const Basis b(c.rightHanded, c.yUp);
        EXPECT_EQ(b.East(), c.east);
        EXPECT_EQ(b.North(), c.north);
        EXPECT_EQ(b.Up(), c.up);
        // Handedness: east x north is up in a right-handed frame, down in a left-handed one.
        const double orientation = b.East().Cross(b.North()).Dot(b.Up());
        EXPECT_EQ(orientation, c.rightHanded ? 1.0 : -1.0);
        // ToEngine exactly undoes ToHost for each of the four conventions.
        EXPECT_EQ(b.ToEngine(b.ToHost({0.3, -0.2, 0.9})), Vector3(0.3, -0.2, 0.9));
    }
}

}  // namespace
