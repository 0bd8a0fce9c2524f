/*
 * Tests the ephemeris engine against worked examples and geometric rules. It covers sidereal time,
 * sun and moon positions, moon phase, precession with proper motion, the frame matrices,
 * topocentric parallax and the star catalogue. Most tests build an Ephemeris, call UpdateEphemeris
 * with a time from Utc and a place from Place, then read the cached results through getters, so
 * UpdateEphemeris must run before any getter. Engine angles are radians, converted with kDeg, and
 * wrapped angles are compared through AngleDiffDeg.
 */
#include "atmosphere/Basis.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/StarCatalogue.h"

#include <gtest/gtest.h>

#include "UtcTime.h"

#include <cmath>

using namespace Welkin;

namespace {

constexpr double kDeg = M_PI / 180.0;


// Dynamical time as the worked examples give it: the engine adds 65 s itself.
LocalTime FromDynamicalTime(int y, int mo, int d, int h, int mi, double s = 0.0) {
    // The seconds argument may be negative (0 becomes -65), and Utc is relied on to carry it into
    // the minutes.
    return Utc(y, mo, d, h, mi, s - 65.0);
}

// remainder over 2*pi maps the difference into [-pi, pi], so 359 and 1 degrees differ by 2
// degrees, not 358.
double AngleDiffDeg(double a, double b) { return std::fabs(std::remainder(a - b, 2 * M_PI)) / kDeg; }

// Latitude and longitude are given in degrees; altitude defaults to 0.
Location Place(double lat, double lon, double alt = 0.0) {
    Location l;
    l.latitude = lat;
    l.longitude = lon;
    l.altitude = alt;
    return l;
}

TEST(Ephemeris, SiderealTimeOfMeeusExamples) {
    Ephemeris e;
    // Sidereal time is checked at 0h and at 19:21 UTC of the same date. Local sidereal time at
    // longitude -77.065556 must equal the Greenwich value plus that longitude, with west negative.
    e.UpdateEphemeris(Utc(1987, 4, 10, 0, 0), Place(0, 0));
    EXPECT_NEAR(e.GetGreenwichSiderealTime() / kDeg, 197.693195, 5e-4);  // 13h10m46.3668s
    e.UpdateEphemeris(Utc(1987, 4, 10, 19, 21, 0), Place(0, 0));
    EXPECT_NEAR(e.GetGreenwichSiderealTime() / kDeg, 128.737873, 5e-4);  // 8h34m57.0896s
    e.UpdateEphemeris(Utc(1987, 4, 10, 19, 21, 0), Place(0, -77.065556));
    EXPECT_NEAR(AngleDiffDeg(e.GetLocalSiderealTime(), (128.737873 - 77.065556) * kDeg), 0.0, 5e-4);
}

TEST(Ephemeris, SunOfMeeusExample) {
    // 1992 October 13.0 TD: apparent RA 198.38083 deg, Dec -7.78507 deg, R 0.99766 AU.
    Ephemeris e;
    e.UpdateEphemeris(FromDynamicalTime(1992, 10, 13, 0, 0), Place(0, 0));
    EXPECT_NEAR(AngleDiffDeg(e.GetSun().rightAscension, 198.38083 * kDeg), 0.0, 0.01);
    EXPECT_NEAR(e.GetSun().declination / kDeg, -7.78507, 0.01);
    // The sun distance is in astronomical units.
    EXPECT_NEAR(e.GetSunDistance(), 0.99766, 1e-4);
    EXPECT_NEAR(e.GetObliquity() / kDeg, 23.44023, 0.001);  // mean obliquity of that date
}

TEST(Ephemeris, MoonOfMeeusExample) {
    // 1992 April 12.0 TD: lambda 133.162655, beta -3.229126 deg, 368409.7 km.
    Ephemeris e;
    e.UpdateEphemeris(FromDynamicalTime(1992, 4, 12, 0, 0), Place(0, 0));
    // Ecliptic longitude and latitude of the moon are checked to 0.05 degrees, and the distance in
    // km to 500 km.
    EXPECT_NEAR(AngleDiffDeg(e.GetMoonEclipticLongitude(), 133.162655 * kDeg), 0.0, 0.05);
    EXPECT_NEAR(e.GetMoonEclipticLatitude() / kDeg, -3.229126, 0.05);
    EXPECT_NEAR(e.GetMoonDistance(), 368409.7, 500.0);
    // Illuminated fraction 0.6786 (Meeus 48.a); the elongation here is taken in
    // longitude only, which costs a few thousandths.
    EXPECT_NEAR(e.GetMoonIlluminatedFraction(), 0.6786, 0.005);
}

TEST(Ephemeris, NewAndFullMoonPhase) {
    Ephemeris e;
    e.UpdateEphemeris(FromDynamicalTime(1977, 2, 18, 3, 37, 42), Place(0, 0));  // new moon, Meeus 49.a
    EXPECT_LT(AngleDiffDeg(e.GetMoonPhaseAngle(), 0.0), 0.2);
    EXPECT_LT(e.GetMoonIlluminatedFraction(), 1e-5);
    // The phase angle is kept in [0, 2*pi), so a new moon just past conjunction reads near 0 and
    // not as a negative angle.
    EXPECT_GE(e.GetMoonPhaseAngle(), 0.0);
    EXPECT_LT(e.GetMoonPhaseAngle(), 2 * M_PI);
    e.UpdateEphemeris(Utc(2024, 1, 25, 17, 54), Place(0, 0));  // full moon
    EXPECT_LT(AngleDiffDeg(e.GetMoonPhaseAngle(), M_PI), 0.2);
    EXPECT_GT(e.GetMoonIlluminatedFraction(), 0.9999);
}

// UpdateEphemeris returns true and recomputes only when the time or place differ from the last
// call, and equal copies count as unchanged. GetUpdateCount counts real recomputations: 1 after
// three identical calls, then 3 after a one-second change and a 0.001 degree move.
TEST(Ephemeris, RecomputesOnlyWhenTimeOrPlaceChange) {
    Ephemeris e;
    const LocalTime t = Utc(2010, 6, 1, 8, 0);
    const Location place = Place(47.0, 8.0, 400.0);
    EXPECT_TRUE(e.UpdateEphemeris(t, place));
    // The sun direction is copied before the update that follows, so the two can be compared
    // afterwards.
    const Vector3 before = e.GetSun().direction;
    EXPECT_FALSE(e.UpdateEphemeris(t, place));
    EXPECT_FALSE(e.UpdateEphemeris(LocalTime(t), Location(place)));
    EXPECT_EQ(e.GetUpdateCount(), 1);
    LocalTime later = t;
    later.seconds = 1.0;
    EXPECT_TRUE(e.UpdateEphemeris(later, place));
    EXPECT_NE(e.GetSun().direction, before);
    Location moved = place;
    moved.longitude += 0.001;
    EXPECT_TRUE(e.UpdateEphemeris(later, moved));
    EXPECT_EQ(e.GetUpdateCount(), 3);
}

// Each matrix times its partner must give the identity to 1e-12, which holds for rotation pairs
// whose inverse is the transpose.
TEST(Ephemeris, FrameMatricesAreRotationsWithTransposedInverses) {
    Ephemeris e;
    e.UpdateEphemeris(Utc(2031, 3, 3, 3, 3), Place(-33.9, 151.2));
    const Matrix3* pairs[][2] = {{&e.GetPrecession(), &e.GetInversePrecession()},
                                 {&e.GetEquatorialToHorizon(), &e.GetHorizonToEquatorial()},
                                 {&e.GetEclipticToEquatorial(), &e.GetEquatorialToEcliptic()},
                                 {&e.GetEquatorialJ2000ToHorizon(), &e.GetHorizonToEquatorialJ2000()}};
    for (auto& p : pairs) {
        const Matrix3 product = *p[0] * *p[1];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(product.m[i][j], i == j ? 1.0 : 0.0, 1e-12);
    }
    // The sun lies in the ecliptic.
    const Vector3 sunEq(std::cos(e.GetSun().declination) * std::cos(e.GetSun().rightAscension),
                        std::cos(e.GetSun().declination) * std::sin(e.GetSun().rightAscension),
                        std::sin(e.GetSun().declination));
    // The sun's unit vector turned into ecliptic coordinates must have z near 0, because the sun
    // lies in the ecliptic.
    EXPECT_NEAR((e.GetEquatorialToEcliptic() * sunEq).z, 0.0, 1e-12);
}

TEST(Ephemeris, PrecessionAndProperMotionOfMeeusExample) {
    // Theta Persei, J2000 (41.049942, 49.228467 deg), proper motion +0.03425 s and
    // -0.0895" a year, to 2028 November 13.19 TD: (41.547213, 49.348483 deg).
    Star star;
    star.rightAscension = 41.049942 * kDeg;
    star.declination = 49.228467 * kDeg;
    // Proper motion in right ascension is given in seconds of time a year: times 15 gives
    // arcseconds, divided by 3600 gives degrees, and kDeg gives radians. The declination motion is
    // already in arcseconds.
    star.properMotionRa = 0.03425 * 15.0 / 3600.0 * kDeg;
    star.properMotionDec = -0.0895 / 3600.0 * kDeg;
    LocalTime t = FromDynamicalTime(2028, 11, 13, 4, 33, 36);
    // Years since Julian day 2451545.0, counted in Julian years of 365.25 days.
    const double years = (t.JulianDay(true) - 2451545.0) / 365.25;
    double ra = 0, dec = 0;
    // PositionAt moves the J2000 position by proper motion over those years; the precession matrix
    // then carries it to the equator of date.
    StarCatalogue::PositionAt(star, years, ra, dec);
    Ephemeris e;
    e.UpdateEphemeris(t, Place(0, 0));
    const Vector3 ofDate = e.GetPrecession() * e.GeocentricVector(ra, dec);
    // atan2 and asin recover right ascension and declination from the precessed unit vector.
    const double raDate = std::atan2(ofDate.y, ofDate.x), decDate = std::asin(ofDate.z);
    // The right ascension error is scaled by cos(dec) to turn it into arcseconds on the sky before
    // the 2 arcsecond limit is applied.
    EXPECT_NEAR(AngleDiffDeg(raDate, 41.547213 * kDeg) * std::cos(decDate) * 3600.0, 0.0, 2.0);  // arcsec
    EXPECT_NEAR((decDate / kDeg - 49.348483) * 3600.0, 0.0, 2.0);
}

TEST(Ephemeris, PoleStarStandsAtTheLatitudeAndStarsPassThroughHorizonMatrix) {
    Ephemeris e;
    const Location place = Place(52.0, 13.4);
    e.UpdateEphemeris(Utc(2015, 12, 24, 22, 0), place);
    // Polaris, catalogue position; within a degree of the pole.
    const Vector3 polaris = e.HorizonFromJ2000(37.95456 * kDeg, 89.26411 * kDeg);
    // The altitude of the celestial pole equals the observer's latitude, so Polaris stands about
    // 52 degrees up.
    EXPECT_NEAR(std::asin(polaris.z) / kDeg, 52.0, 1.0);
    EXPECT_GT(polaris.y, 0.0);  // toward north
    // The y-up geocentric convention places stars identically.
    Ephemeris yUp(false);
    yUp.UpdateEphemeris(Utc(2015, 12, 24, 22, 0), place);
    const Vector3 again = yUp.HorizonFromJ2000(37.95456 * kDeg, 89.26411 * kDeg);
    EXPECT_NEAR((again - polaris).Length(), 0.0, 1e-12);
    EXPECT_NEAR(yUp.GeocentricVector(0.0, M_PI / 2).y, 1.0, 1e-12);
}

TEST(Ephemeris, StarDirectionsCarryTheProperMotion) {
    // Arcturus moves 2.27" a year; fifty years after 2000 that is 114".
    const Star* arcturus = nullptr;
    // Arcturus is found by its right ascension, to within 1e-4 degrees, and the last match wins.
    for (const Star& s : StarCatalogue::Stars())
        if (std::fabs(s.rightAscension / kDeg - 213.91542) < 1e-4) arcturus = &s;
    ASSERT_NE(arcturus, nullptr);
    Ephemeris e;
    e.UpdateEphemeris(Utc(2050, 1, 1, 12, 0), Place(20.0, 0.0));
    const Vector3 now = e.StarDirection(*arcturus);
    const Vector3 catalogue = e.HorizonFromJ2000(arcturus->rightAscension, arcturus->declination);
    // Angle in arcseconds between the direction with proper motion and the catalogue direction;
    // fmin keeps acos in range.
    const double shift = std::acos(std::fmin(1.0, now.Dot(catalogue))) / kDeg * 3600.0;
    // The expected shift is the total proper motion, the hypot of its two yearly components in
    // arcseconds, times 50 years.
    EXPECT_NEAR(shift, std::hypot(1.093, 1.998) * 50.0, 2.0);
    EXPECT_NEAR(now.Length(), 1.0, 1e-12);
}

TEST(Ephemeris, NoonSunStandsSouthAndTheHostSeesItAtPositiveZ) {
    // Local noon at Greenwich in March: the sun is due south at about 90 - 51.5 degrees.
    Ephemeris e;
    e.UpdateEphemeris(Utc(2020, 3, 20, 12, 7), Place(51.48, 0.0));
    const BodyPosition& sun = e.GetSun();
    EXPECT_NEAR(sun.azimuth / kDeg, 180.0, 1.0);
    EXPECT_NEAR(sun.altitude / kDeg, 38.5, 0.5);
    // A southern sun has a negative y in the engine frame.
    EXPECT_LT(sun.direction.y, 0.0);  // engine frame: y north
    const Basis host(true, true);     // right-handed, y up: north is -z
    // ToHost maps east, north and up onto the host axes, so in this frame the southern sun ends up
    // at positive z.
    const Vector3 h = host.ToHost(sun.direction);
    EXPECT_GT(h.y, 0.0);
    EXPECT_GT(h.z, 0.0);
    EXPECT_NEAR(h.Length(), 1.0, 1e-12);
    const Basis leftHanded(false, true);
    // In the left-handed y-up frame north is +z, so the same sun has a negative z.
    EXPECT_LT(leftHanded.ToHost(sun.direction).z, 0.0);
    // Morning sun in the east: host +x.
    e.UpdateEphemeris(Utc(2020, 3, 20, 8, 0), Place(51.48, 0.0));
    // At 08:00 the sun is in the east, so its host x component exceeds 0.5.
    EXPECT_GT(host.ToHost(e.GetSun().direction).x, 0.5);
}

TEST(Ephemeris, TopocentricMoonDiffersByTheParallax) {
    Ephemeris e;
    e.UpdateEphemeris(Utc(2022, 5, 10, 20, 0), Place(40.0, -3.7, 650.0));
    // Angle in degrees between the topocentric and the geocentric moon directions; fmin keeps acos
    // in range.
    const double shift = std::acos(std::fmin(1.0, e.GetMoon().direction.Dot(e.GetMoonGeocentric().direction))) / kDeg;
    // Horizontal parallax from an earth radius of 6378.137 km and the moon's distance in km.
    const double parallax = std::asin(6378.137 / e.GetMoonDistance()) / kDeg;
    // The shift is the parallax times the cosine of the altitude (for a spherical earth).
    EXPECT_NEAR(shift, parallax * std::cos(e.GetMoonGeocentric().altitude), 0.02);
    // Seen from the surface, the moon stands lower than it does from the earth's centre.
    EXPECT_LT(e.GetMoon().altitude, e.GetMoonGeocentric().altitude);
}

TEST(Ephemeris, StarCatalogueIsCompleteAndSorted) {
    const auto& stars = StarCatalogue::Stars();
    // The catalogue holds 1630 entries sorted by magnitude, brightest first; the last entry has
    // magnitude 9999.
    EXPECT_EQ(StarCatalogue::Count(), 1630u);
    EXPECT_EQ(stars.back().magnitude, 9999.0);
    EXPECT_NEAR(stars.front().magnitude, -1.46, 1e-9);  // Sirius
    EXPECT_NEAR(stars.front().rightAscension / kDeg, 101.28708, 1e-9);
    EXPECT_NEAR(stars.front().declination / kDeg, -16.71611, 1e-9);
    // Sirius: -0.553"/yr along the sky in RA at its declination.
    EXPECT_NEAR(stars.front().properMotionRa * std::cos(stars.front().declination) / kDeg * 3600, -0.553, 1e-9);
    // The order is non-decreasing, and every entry except the last is no fainter than magnitude 5.
    for (std::size_t i = 0; i + 1 < StarCatalogue::Count(); ++i) {
        ASSERT_LE(stars[i].magnitude, stars[i + 1].magnitude);
        ASSERT_LE(stars[i].magnitude, 5.0);
    }
    // Colour: a hot blue star is bluer than a cool red one.
    unsigned char r1, g1, b1, r2, g2, b2, r3, g3, b3;
    StarCatalogue::ColorFromBMinusV(-0.2, r1, g1, b1);
    StarCatalogue::ColorFromBMinusV(1.8, r2, g2, b2);
    // A NaN colour index gives white, 255 in each channel.
    StarCatalogue::ColorFromBMinusV(std::nan(""), r3, g3, b3);
    EXPECT_GT(b1, r1);
    EXPECT_GT(r2, b2);
    EXPECT_EQ(r3 + g3 + b3, 3 * 255);
}

}  // namespace
