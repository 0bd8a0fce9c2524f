#include "atmosphere/Basis.h"
#include "atmosphere/Ephemeris.h"
#include "atmosphere/Refraction.h"
#include "atmosphere/Sky.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Welkin;

namespace {
constexpr double kDegree = M_PI / 180.0;
double Elevation(const Vector3& v, const Vector3& up) { return std::asin(v.Normalized().Dot(up)) / kDegree; }
}  // namespace

TEST(RefractionTest, StandardValues) {
    EXPECT_NEAR(Refraction::LiftArcminutes(0.0), 29.0, 0.5);
    EXPECT_NEAR(Refraction::BennettArcminutes(0.0), 34.5, 0.2);
    EXPECT_NEAR(Refraction::LiftArcminutes(45.0), 1.0, 0.05);
    EXPECT_EQ(Refraction::LiftArcminutes(90.0), 0.0);
    EXPECT_EQ(Refraction::LiftArcminutes(-5.0), 0.0);
    EXPECT_EQ(Refraction::LiftArcminutes(-30.0), 0.0);
    // The two forms invert each other above the horizon.
    for (double h = 0.0; h <= 80.0; h += 5.0) {
        const double apparent = Refraction::ApparentAltitude(h);
        EXPECT_NEAR(apparent - Refraction::BennettArcminutes(apparent) / 60.0, h, 0.1 / 60.0) << h;
    }
    // Apparent altitude grows with the true one, also through the fade below -1 degree.
    for (double h = -6.0; h < 10.0; h += 0.25)
        EXPECT_LT(Refraction::ApparentAltitude(h), Refraction::ApparentAltitude(h + 0.25)) << h;
}

TEST(RefractionTest, LiftKeepsTheAzimuth) {
    const Basis basis;
    const Vector3 up = basis.Up();
    const Vector3 d = Vector3(0.6, std::sin(0.2 * kDegree), -0.8).Normalized();
    const Vector3 lifted = Refraction::Apply(d, up);
    EXPECT_NEAR(lifted.SquaredLength(), 1.0, 1e-12);
    EXPECT_NEAR(Elevation(lifted, up) - Elevation(d, up), Refraction::LiftArcminutes(Elevation(d, up)) / 60.0, 1e-9);
    EXPECT_NEAR(std::atan2(lifted.x, -lifted.z), std::atan2(d.x, -d.z), 1e-12);
    EXPECT_EQ(Refraction::Apply(up, up), up);
}

// Almanacs put sunset where the geometric centre is 50' below the horizon (34'
// of refraction at the horizon, 16' of semi-diameter). The drawn sun's upper
// limb touches the horizon within that minute; without refraction it went down
// minutes earlier.
TEST(RefractionTest, SkySunSetsAtTheAlmanacMinute) {
    const Basis basis;
    Ephemeris ephemeris;
    Location place;
    place.latitude = 35.0, place.longitude = 139.0, place.altitude = 0.0;
    Sky sky(basis);
    auto at = [&](double hours) {
        LocalTime time;
        time.year = 2006, time.month = 8, time.day = 22, time.timeZone = 9.0, time.dst = false;
        time.hour = static_cast<int>(hours);
        time.minutes = 0;
        time.seconds = (hours - time.hour) * 3600.0;
        ephemeris.UpdateEphemeris(time, place);
        sky.Update(&ephemeris, 0.0);
    };
    // Evening time (hours) at which an altitude (degrees) falls to the target.
    auto when = [&](auto altitude, double target) {
        double lo = 17.0, hi = 20.0;
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2.0;
            at(mid);
            (altitude() > target ? lo : hi) = mid;
        }
        return lo;
    };
    const double almanac = when([&] { return Elevation(sky.GetGeometricSunDirection(), basis.Up()); }, -50.0 / 60.0);
    const double drawn = when([&] { return Elevation(sky.GetSunDirection(), basis.Up()); }, -16.0 / 60.0);
    const double unrefracted =
        when([&] { return Elevation(sky.GetGeometricSunDirection(), basis.Up()); }, -16.0 / 60.0);
    EXPECT_LT(std::fabs(drawn - almanac) * 60.0, 1.0);
    EXPECT_GT((almanac - unrefracted) * 60.0, 2.0);
    // Refraction changes the altitude only; the moon's azimuth stays.
    const Vector3 m = sky.GetMoonDirection(), g = sky.GetGeometricMoonDirection();
    EXPECT_NEAR(std::atan2(m.x, -m.z), std::atan2(g.x, -g.z), 1e-9);
}
