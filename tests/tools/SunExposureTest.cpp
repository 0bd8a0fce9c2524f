// The hours of sun against answers found independently: the engine's
// apparent sun, root-found in the test, and the geometry's own shadow rule.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneSun.h"
#include "ShadowCasters.h"
#include "SunExposure.h"
#include "SunGeometry.h"
#include "SunTimeGrid.h"

namespace {

constexpr double kTolerance = 10.0;  // seconds

SunSample Sample(float x, float y, float z, float nx, float ny, float nz) {
    SunSample s;
    s.position[0] = x, s.position[1] = y, s.position[2] = z;
    const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    s.normal[0] = nx / l, s.normal[1] = ny / l, s.normal[2] = nz / l;
    return s;
}

double Seconds(const SunTimeGrid& grid, std::int64_t halfTicks) { return double(halfTicks) * grid.HalfTickSeconds(); }

double Dot(const SunSample& s, const SunSight& sight) {
    return s.normal[0] * sight.direction[0] + s.normal[1] * sight.direction[1] + s.normal[2] * sight.direction[2];
}

struct Found {
    SunExposure exposure;
    SunTimeGrid grid;
};

Found Expose(const ShadowCasters& casters, const SunSite& site, const SunDate& date, const SunSample& sample,
             double hourFrom = 0, double hourTo = 24, double minAltitude = 0, int threads = 1) {
    Found found;
    found.grid = MakeSunTimeGrid(hourFrom, hourTo, 5.0);
    found.exposure = ExposeAll(casters, site, found.grid, {date}, minAltitude, {sample}, threads).front();
    return found;
}

// The tool's answer against the intervals: total, first and last within 10 s.
void ExpectMatches(const Found& found, const std::vector<SunInterval>& expected, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(Seconds(found.grid, found.exposure.litHalfTicks), TotalSeconds(expected), kTolerance);
    if (expected.empty()) {
        EXPECT_EQ(found.exposure.firstHalfTick, -1);
        EXPECT_EQ(found.exposure.lastHalfTick, -1);
        return;
    }
    ASSERT_GE(found.exposure.firstHalfTick, 0);
    EXPECT_NEAR(found.grid.SecondsAtHalfTick(found.exposure.firstHalfTick), expected.front().start, kTolerance);
    EXPECT_NEAR(found.grid.SecondsAtHalfTick(found.exposure.lastHalfTick), expected.back().end, kTolerance);
    double longest = 0;
    for (const SunInterval& i : expected) longest = std::max(longest, i.end - i.start);
    EXPECT_NEAR(Seconds(found.grid, found.exposure.longestHalfTicks), longest, kTolerance);
}

const ShadowCasters& NoCasters() {
    static const ShadowCasters none({}, {});
    return none;
}

}  // namespace

TEST(SunTimeGrid, FiveMinuteStepsAreHalvedToTenSecondsOrLess) {
    const SunTimeGrid day = MakeSunTimeGrid(0, 24, 5);
    EXPECT_EQ(day.coarseSteps, 288);
    EXPECT_EQ(day.halvings, 5);
    EXPECT_DOUBLE_EQ(day.TickSeconds(), 9.375);
    const SunTimeGrid odd = MakeSunTimeGrid(9, 17, 7);  // 480 min in 69 steps of 6.96 min
    EXPECT_EQ(odd.coarseSteps, 69);
    EXPECT_LE(odd.TickSeconds(), 10.0);
    EXPECT_DOUBLE_EQ(odd.SecondsAtTick(odd.Ticks()), 17 * 3600.0);
}

// An open horizontal plane: sun from apparent sunrise to apparent sunset.
TEST(SunExposure, AnOpenPlaneGetsSunFromApparentSunriseToSunset) {
    struct Case {
        double latitude, longitude;
        SunDate date;
        const char* what;
    };
    const Case cases[] = {
        {0.0, 0.0, {2027, 3, 20}, "equator at the equinox"},
        {35.4, 139.46, {2027, 7, 1}, "the default site in summer"},
        {49.0, 8.4, {2027, 12, 21}, "mid-latitude midwinter"},
        {-33.9, 151.2, {2027, 6, 21}, "southern winter"},
        {60.0, 10.7, {2027, 6, 21}, "60 north, midsummer"},
        {60.0, 10.7, {2027, 12, 21}, "60 north, midwinter"},
        {70.0, 23.0, {2027, 3, 21}, "70 north at the equinox"},
        {70.0, 23.0, {2027, 5, 10}, "70 north, a day before the midnight sun"},
        {70.0, -150.0, {2027, 11, 20}, "70 north, a day before the polar night, far west"},
    };
    for (const Case& c : cases) {
        const SunSite site{c.latitude, c.longitude, 0.0};
        SceneSun sun(site);
        const std::vector<SunInterval> expected = FindIntervals(
            sun, c.date, 0, 86400, [](const SunSight& s) { return s.apparentAltitude > 0; });
        ExpectMatches(Expose(NoCasters(), site, c.date, Sample(0, 0, 0, 0, 1, 0)), expected, c.what);
    }
}

TEST(SunExposure, PolarDayIsTwentyFourHoursAndPolarNightNone) {
    const SunSite north{70.0, 23.0, 0.0};
    const Found day = Expose(NoCasters(), north, {2027, 6, 21}, Sample(0, 0, 0, 0, 1, 0));
    EXPECT_EQ(Seconds(day.grid, day.exposure.litHalfTicks), 86400.0);
    EXPECT_EQ(Seconds(day.grid, day.exposure.longestHalfTicks), 86400.0);
    EXPECT_EQ(day.exposure.firstHalfTick, 0);
    const Found night = Expose(NoCasters(), north, {2027, 12, 21}, Sample(0, 0, 0, 0, 1, 0));
    EXPECT_EQ(night.exposure.litHalfTicks, 0);
    EXPECT_EQ(night.exposure.firstHalfTick, -1);
    // The south pole the other way round.
    const SunSite south{-75.0, 0.0, 0.0};
    EXPECT_EQ(Expose(NoCasters(), south, {2027, 6, 21}, Sample(0, 0, 0, 0, 1, 0)).exposure.litHalfTicks, 0);
}

// A long east-west wall of height h, 20 cm thick, centred on z = 0 (+z is
// south). A ground point d to its north gets sun only while the ray toward
// the sun clears the wall's north face above h; one to its south is open.
TEST(SunExposure, AnEastWestWallAtTheEquinoxShadesTheGroundNorthOfIt) {
    const float h = 3.0f, half = 0.1f, length = 20000.0f;
    const std::vector<TestBox> boxes{{{-length, 0, -half}, {length, h, half}}};
    std::vector<float> v;
    std::vector<std::uint32_t> t;
    AddBoxTriangles(boxes[0], v, t);
    const ShadowCasters wall(v, t);
    const SunSite site{49.0, 8.4, 0.0};
    const SunDate equinox{2027, 3, 20};
    SceneSun sun(site);
    // At the equinox the profile angle of an east-west wall barely moves all
    // day: the shadow is h tan(latitude) deep. Points around that depth get
    // a real interval from the declination's drift and the refraction; near
    // sunrise and sunset the sun stands a little north of east and west.
    const double depth = h * std::tan(49.0 * M_PI / 180.0);
    for (double factor : {0.5, 0.98, 0.995, 1.0, 1.005, 1.02, 1.5}) {
        const SunSample north = Sample(0, 0, float(-half - depth * factor), 0, 1, 0);
        ExpectMatches(Expose(wall, site, equinox, north),
                      FindIntervals(sun, equinox, 0, 86400, SunRule(north.position, north.normal, boxes)),
                      "north at " + std::to_string(factor));
    }
    const SunSample south = Sample(0, 0, half + 1.0f, 0, 1, 0);
    ExpectMatches(Expose(wall, site, equinox, south),
                  FindIntervals(sun, equinox, 0, 86400, SunRule(south.position, south.normal, boxes)),
                  "south of the wall");
    // By hand: at noon the sun stands 41 degrees high, due south; the wall's
    // shadow reaches 3 / tan(41) = 3.45 m: 1 m north is shade, 5 m north sun.
    EXPECT_EQ(Expose(wall, site, equinox, Sample(0, 0, -1.1f, 0, 1, 0), 12, 13).exposure.litHalfTicks, 0);
    const Found clear = Expose(wall, site, equinox, Sample(0, 0, -5.1f, 0, 1, 0), 12, 13);
    EXPECT_EQ(Seconds(clear.grid, clear.exposure.litHalfTicks), 3600.0);
}

// Faces turned away get nothing; a sample on a wall is not shaded by the
// wall it lies on; facing alone decides on an open wall.
TEST(SunExposure, BackFacesGetNoSunAndAWallDoesNotShadeItself) {
    std::vector<float> v;
    std::vector<std::uint32_t> t;
    AddBoxTriangles({{-50, 0, -0.1f}, {50, 3, 0.1f}}, v, t);
    const ShadowCasters wall(v, t);
    const SunSite site{49.0, 8.4, 0.0};
    SceneSun sun(site);
    const SunDate midsummer{2027, 6, 21};

    const Found down = Expose(wall, site, midsummer, Sample(5, 1.5f, 2, 0, -1, 0));
    EXPECT_EQ(down.exposure.litHalfTicks, 0) << "a ceiling facing the ground";

    struct Face {
        SunSample sample;
        const char* what;
    };
    const Face faces[] = {
        {Sample(0, 1.5f, 0.1f, 0, 0, 1), "on the south face"},
        {Sample(0, 1.5f, -0.1f, 0, 0, -1), "on the north face: early morning and evening only"},
        {Sample(0, 2.999f, 0.0f, 0, 1, 0), "a hair below the top, facing up"},
    };
    for (const Face& f : faces) {
        const SunSample s = f.sample;
        const auto facing = FindIntervals(sun, midsummer, 0, 86400, [&](const SunSight& sight) {
            return sight.apparentAltitude > 0 && Dot(s, sight) > 0;
        });
        ExpectMatches(Expose(wall, site, midsummer, s), facing, f.what);
    }
}

// A square courtyard, 12 m inside, walls 6 m high and 0.3 m thick; samples
// on its floor get sun while the ray clears the wall it leaves through.
TEST(SunExposure, ACourtyardFloorGetsSunWhileTheSunClearsItsWalls) {
    const float inner = 6.0f, thick = 0.3f, height = 6.0f;
    const std::vector<TestBox> boxes{
        {{-inner - thick, 0, -inner - thick}, {inner + thick, height, -inner}},  // north
        {{-inner - thick, 0, inner}, {inner + thick, height, inner + thick}},     // south
        {{-inner - thick, 0, -inner}, {-inner, height, inner}},                  // west
        {{inner, 0, -inner}, {inner + thick, height, inner}},                    // east
    };
    std::vector<float> v;
    std::vector<std::uint32_t> t;
    for (const TestBox& b : boxes) AddBoxTriangles(b, v, t);
    const ShadowCasters court(v, t);
    const SunSite site{51.5, -0.1, 0.0};
    SceneSun sun(site);
    struct Case {
        SunDate date;
        float x, z;
        const char* what;
    };
    const Case cases[] = {
        {{2027, 6, 21}, 0, 0, "centre, midsummer"},
        {{2027, 6, 21}, 0, 5, "by the south wall, midsummer"},
        {{2027, 6, 21}, 4, -4, "north-east corner, midsummer"},
        {{2027, 3, 20}, 0, 0, "centre, equinox"},
        {{2027, 12, 21}, 0, -5, "by the north wall, midwinter: nothing clears 6 m"},
    };
    for (const Case& c : cases) {
        const SunSample s = Sample(c.x, 0, c.z, 0, 1, 0);
        ExpectMatches(Expose(court, site, c.date, s),
                      FindIntervals(sun, c.date, 0, 86400, SunRule(s.position, s.normal, boxes)), c.what);
    }
    // By hand: in midwinter London's sun stays below 15.1 degrees, and
    // tan(15.1) x 11 m = 3.0 m < 6 m: the floor by the north wall gets none.
    EXPECT_EQ(Expose(court, site, {2027, 12, 21}, Sample(0, 0, -5, 0, 1, 0)).exposure.litHalfTicks, 0);
}

// A window reference point on a south wall under a balcony slab 1.5 m deep,
// whose underside is 1.2 m above the point: sun only below the slab's edge.
// The slab runs far to both sides: near its ends a grazing sun can slip by
// for less than a step, which a 5-minute look may step over.
TEST(SunExposure, AWindowBehindABalconyGetsSunOnlyUnderTheSlab) {
    const float depth = 1.5f, above = 1.2f, width = 3000.0f;
    const std::vector<TestBox> boxes{
        {{-width, -3, -0.3f}, {width, 6, 0}},                 // the wall, its face at z = 0
        {{-width, above, 0}, {width, above + 0.2f, depth}},  // the slab
    };
    std::vector<float> v;
    std::vector<std::uint32_t> t;
    for (const TestBox& b : boxes) AddBoxTriangles(b, v, t);
    const ShadowCasters building(v, t);
    const SunSite site{55.7, 12.6, 0.0};
    SceneSun sun(site);
    const SunSample window = Sample(0, 0, 0, 0, 0, 1);
    for (SunDate date : {SunDate{2027, 2, 1}, SunDate{2027, 3, 21}, SunDate{2027, 6, 21}}) {
        ExpectMatches(Expose(building, site, date, window),
                      FindIntervals(sun, date, 0, 86400, SunRule(window.position, window.normal, boxes)),
                      FormatDate(date));
    }
    // By hand: at midsummer noon the sun stands 57.7 degrees high and the
    // slab's edge 38.7 degrees above the point: the window is in shade at noon.
    const Found summer = Expose(building, site, {2027, 6, 21}, window, 11.5, 12.5);
    EXPECT_EQ(summer.exposure.litHalfTicks, 0);
}

TEST(SunExposure, TheAnswerDoesNotDependOnTheThreads) {
    std::vector<float> v;
    std::vector<std::uint32_t> t;
    AddBoxTriangles({{-3, 0, -3}, {3, 5, 3}}, v, t);
    const ShadowCasters box(v, t);
    std::vector<SunSample> samples;
    for (int i = 0; i < 100; ++i) samples.push_back(Sample(float(i % 10) - 5, 0, float(i / 10) - 8, 0, 1, 0));
    const SunSite site{49.0, 8.4, 0.3};
    const SunTimeGrid grid = MakeSunTimeGrid(0, 24, 5);
    const std::vector<SunDate> days{{2027, 4, 1}, {2027, 4, 2}};
    const auto one = ExposeAll(box, site, grid, days, 0, samples, 1);
    const auto two = ExposeAll(box, site, grid, days, 0, samples, 2);
    const auto five = ExposeAll(box, site, grid, days, 0, samples, 5);
    EXPECT_TRUE(one == two);
    EXPECT_TRUE(one == five);
}

// The scene's sun azimuth turns the sky, and with it where the sun stands.
TEST(SceneSun, TheSceneSunAzimuthTurnsTheSunAboutTheVertical) {
    SceneSun plain({49.0, 8.4, 0.0});
    SceneSun turned({49.0, 8.4, M_PI / 2});
    const SunSight a = plain.At({2027, 12, 21}, 12 * 3600.0);
    const SunSight b = turned.At({2027, 12, 21}, 12 * 3600.0);
    EXPECT_NEAR(a.apparentAltitude, b.apparentAltitude, 1e-12);
    EXPECT_NEAR(a.direction[1], b.direction[1], 1e-12);
    // Near noon the sun is south (+z); a quarter turn brings it to +x or -x.
    EXPECT_GT(a.direction[2], 0.5);
    EXPECT_GT(std::fabs(b.direction[0]), 0.5);
    EXPECT_NEAR(std::hypot(a.direction[0], a.direction[2]), std::hypot(b.direction[0], b.direction[2]), 1e-12);
}
