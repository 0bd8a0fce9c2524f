// Checks the ephemeris against positions computed once with an independent
// modern ephemeris (see data/README.md) for 400 random moments of 1950-2050
// and random places.
#include "atmosphere/CsvTable.h"
#include "atmosphere/Ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace Welkin;

namespace {

// Multiplying by kDeg turns degrees into radians; dividing by it turns radians into degrees.
constexpr double kDeg = M_PI / 180.0;

// Reads a whole data file from WELKIN_TEST_DATA_DIR into a string. A file that fails to open gives
// an empty string, which the row-count assertions then catch.
std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(WELKIN_TEST_DATA_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Angle between two horizon directions given as azimuth and altitude (degrees).
double Separation(double az1, double alt1, double az2, double alt2) {
    // Uses the spherical law of cosines, with altitude as latitude and azimuth as longitude.
    // Clamping c at 1 keeps rounding from pushing acos outside its domain when the two directions
    // coincide.
    az1 *= kDeg, alt1 *= kDeg, az2 *= kDeg, alt2 *= kDeg;
    const double c = std::sin(alt1) * std::sin(alt2) + std::cos(alt1) * std::cos(alt2) * std::cos(az1 - az2);
    return std::acos(std::fmin(1.0, c)) / kDeg;
}

// Builds a UTC moment from columns 0 to 3 (year, month, day, hour), plus column 4 for minutes when
// the table has it. A zero time zone with no daylight saving keeps the time in UTC.
LocalTime Utc(const CsvTable& t, std::size_t row, bool withMinutes) {
    LocalTime lt;
    lt.year = static_cast<int>(t.Number(row, 0));
    lt.month = static_cast<int>(t.Number(row, 1));
    lt.day = static_cast<int>(t.Number(row, 2));
    lt.hour = static_cast<int>(t.Number(row, 3));
    lt.minutes = withMinutes ? static_cast<int>(t.Number(row, 4)) : 0;
    lt.seconds = 0.0;
    lt.timeZone = 0.0;
    lt.dst = false;
    return lt;
}

// Column indices of ephemeris_reference.csv. kLat starts at 5 because columns 0 to 4 hold the date
// and time; the rest follow in order.
enum Col {
    kLat = 5, kLon, kSunAz, kSunAlt, kMoonAz, kMoonAlt, kMoonGeoAz, kMoonGeoAlt, kElongation, kFraction,
    kDistance, kGast
};

TEST(EphemerisReference, SunMoonPhaseAndSiderealTimeOver1950To2050) {
    const std::string text = ReadFile("ephemeris_reference.csv");
    const CsvTable table(text.c_str());
    ASSERT_EQ(table.Rows(), 400u);
    // Each variable keeps the largest error over all rows, so one bad row is enough to fail its
    // limit below.
    double sun = 0, moon = 0, moonGeo = 0, elongation = 0, fraction = 0, distance = 0, sidereal = 0;
    for (std::size_t i = 0; i < table.Rows(); ++i) {
        Location place;
        place.latitude = table.Number(i, kLat);
        place.longitude = table.Number(i, kLon);
        place.altitude = 0.0;
        // A fresh Ephemeris for each row, so no cached result from an earlier row can be reused.
        Ephemeris e;
        e.UpdateEphemeris(Utc(table, i, true), place);
        // Engine angles are in radians and the table's are in degrees, hence the division by kDeg.
        sun = std::fmax(sun, Separation(e.GetSun().azimuth / kDeg, e.GetSun().altitude / kDeg,
                                        table.Number(i, kSunAz), table.Number(i, kSunAlt)));
        moon = std::fmax(moon, Separation(e.GetMoon().azimuth / kDeg, e.GetMoon().altitude / kDeg,
                                          table.Number(i, kMoonAz), table.Number(i, kMoonAlt)));
        moonGeo = std::fmax(moonGeo, Separation(e.GetMoonGeocentric().azimuth / kDeg,
                                                e.GetMoonGeocentric().altitude / kDeg, table.Number(i, kMoonGeoAz),
                                                table.Number(i, kMoonGeoAlt)));
        // remainder by 360 folds a difference such as 359.9 into -0.1, so a wrap across 0 is not
        // counted as an error of almost a full turn.
        elongation = std::fmax(elongation, std::fabs(std::remainder(e.GetMoonPhaseAngle() / kDeg -
                                                                        table.Number(i, kElongation), 360.0)));
        fraction = std::fmax(fraction, std::fabs(e.GetMoonIlluminatedFraction() - table.Number(i, kFraction)));
        distance = std::fmax(distance, std::fabs(e.GetMoonDistance() - table.Number(i, kDistance)));
        // The reference gives apparent sidereal time; the engine's mean time differs
        // by the equation of the equinoxes, at most 1.2 s (0.005 degree).
        sidereal = std::fmax(sidereal, std::fabs(std::remainder(e.GetGreenwichSiderealTime() / kDeg -
                                                                    table.Number(i, kGast) * 15.0, 360.0)));
    }
    // RecordProperty puts the worst sun and moon errors into the test report, while printf shows
    // every worst error on the console.
    RecordProperty("max_sun_error_deg", std::to_string(sun));
    RecordProperty("max_moon_error_deg", std::to_string(moon));
    std::printf("max errors: sun %.4f deg, moon %.4f deg (geocentric %.4f), elongation %.4f deg, "
                "fraction %.5f, distance %.0f km, sidereal %.5f deg\n",
                sun, moon, moonGeo, elongation, fraction, distance, sidereal);
    EXPECT_LT(sun, 0.02);
    EXPECT_LT(moon, 0.1);
    EXPECT_LT(moonGeo, 0.1);
    EXPECT_LT(elongation, 0.1);
    EXPECT_LT(fraction, 0.003);
    EXPECT_LT(distance, 1100.0);
    EXPECT_LT(sidereal, 0.0055);
}

TEST(EphemerisReference, PlanetsAndMagnitudes) {
    const std::string text = ReadFile("planet_reference.csv");
    const CsvTable table(text.c_str());
    // Columns of planet_reference.csv: 0 to 3 hold the date and hour, 4 the planet name, 5 right
    // ascension in hours, 6 declination in degrees, 7 distance and 8 magnitude.
    ASSERT_EQ(table.Rows(), 200u);
    // Mean elements without perturbations: the inner planets are good to a few
    // hundredths of a degree, Mars and Saturn (great inequality) to about one.
    const double positionLimit[kPlanetCount] = {0.1, 0.1, 1.0, 0.3, 1.0};
    const double magnitudeLimit[kPlanetCount] = {0.7, 0.7, 0.1, 0.1, 1.2};  // Saturn has no ring term
    // Worst errors are kept per planet, indexed in the Planet enum order that PlanetName is
    // matched against.
    double worst[kPlanetCount] = {}, worstMagnitude[kPlanetCount] = {};
    for (std::size_t i = 0; i < table.Rows(); ++i) {
        int p = 0;
        while (p < kPlanetCount && table.Field(i, 4) != PlanetName(static_cast<Planet>(p))) ++p;
        // A name that matches no planet leaves p at kPlanetCount and fails here, before p can
        // index the arrays.
        ASSERT_LT(p, kPlanetCount) << table.Field(i, 4);
        Ephemeris e;
        // A default Location is used; the place is not varied in this test.
        e.UpdateEphemeris(Utc(table, i, false), Location());
        const PlanetState& s = e.GetPlanet(static_cast<Planet>(p));
        // Separation works for any pair of spherical angles, so right ascension takes the place of
        // azimuth and declination that of altitude. The reference right ascension is converted
        // from hours to degrees by the factor 15.
        worst[p] = std::fmax(worst[p], Separation(s.position.rightAscension / kDeg, s.position.declination / kDeg,
                                                  table.Number(i, 5) * 15.0, table.Number(i, 6)));
        worstMagnitude[p] = std::fmax(worstMagnitude[p], std::fabs(s.orbit.magnitude - table.Number(i, 8)));
        // The distance must match to within 5 percent of the reference value.
        EXPECT_NEAR(s.orbit.distance, table.Number(i, 7), 0.05 * table.Number(i, 7));
    }
    for (int p = 0; p < kPlanetCount; ++p) {
        EXPECT_LT(worst[p], positionLimit[p]) << PlanetName(static_cast<Planet>(p));
        EXPECT_LT(worstMagnitude[p], magnitudeLimit[p]) << PlanetName(static_cast<Planet>(p));
    }
}

TEST(EphemerisReference, VenusMagnitudeFollowsItsPhaseLaw) {
    Ephemeris e;
    LocalTime t;
    t.year = 2020, t.month = 4, t.day = 28, t.hour = 0, t.minutes = 0, t.timeZone = 0, t.dst = false;
    e.UpdateEphemeris(t, Location());
    const PlanetPosition& v = e.GetPlanet(kVenus).orbit;
    const double i = v.phaseAngle / kDeg;
    // The law is recomputed from the engine's own distances and phase angle to 1e-12, so this
    // checks the magnitude formula, not the orbit.
    EXPECT_NEAR(v.magnitude, 5 * std::log10(v.sunDistance * v.distance) - 4.34 + 0.013 * i + 4.2e-7 * i * i * i, 1e-12);
    EXPECT_LT(v.magnitude, -4.0);  // near greatest brilliancy
}

}  // namespace
