#include "atmosphere/Ephemeris.h"

#include "atmosphere/LunarSeries.h"

#include <cmath>

namespace Welkin {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kEarthRadiusKm = 6378.137;
constexpr double kEarthFlattening = 1.0 / 298.257223563;

double Wrap(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}
}  // namespace

Ephemeris::Ephemeris(bool zIsUp) : geocentricZIsUp(zIsUp) {
    // With y toward the pole the axes are (x, z, -y) of the canonical frame, which
    // keeps them right-handed.
    geocentricAxes = zIsUp ? Matrix3::Identity() : Matrix3::FromRows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
}

bool Ephemeris::UpdateEphemeris(const LocalTime& time, const Location& location) {
    if (hasResult && time == lastTime && location == lastLocation) return false;
    Compute(time, location);
    lastTime = time;
    lastLocation = location;
    hasResult = true;
    ++updateCount;
    return true;
}

Vector3 Ephemeris::EquatorialFromEcliptic(double longitude, double latitude) const {
    const Vector3 ecl(std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
                      std::sin(latitude));
    return eclipticToEquatorial * ecl;
}

BodyPosition Ephemeris::FromEquatorial(const Vector3& eq) const {
    BodyPosition b;
    const Vector3 u = eq.Normalized();
    b.rightAscension = Wrap(std::atan2(u.y, u.x));
    b.declination = std::asin(std::fmax(-1.0, std::fmin(1.0, u.z)));
    b.direction = equatorialToHorizon * u;
    b.azimuth = Wrap(std::atan2(b.direction.x, b.direction.y));
    b.altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, b.direction.z)));
    return b;
}

Vector3 Ephemeris::GeocentricVector(double ra, double dec) const {
    return geocentricAxes * Vector3(std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec));
}

Vector3 Ephemeris::HorizonFromJ2000(double ra, double dec) const {
    return j2000ToHorizon * GeocentricVector(ra, dec);
}

Vector3 Ephemeris::StarDirection(const Star& star) const {
    double ra = 0.0, dec = 0.0;
    StarCatalogue::PositionAt(star, t * 100.0, ra, dec);
    return HorizonFromJ2000(ra, dec);
}

void Ephemeris::Compute(const LocalTime& time, const Location& location) {
    t = time.JulianCenturiesJ2000(true);
    tu = time.JulianCenturiesJ2000(false);
    const double d = time.DaysSince1990(false);

    // Precession J2000 -> mean equinox of date, first order in T (zeta = z).
    precession = Matrix3::RotationZ(-0.01118 * t) * Matrix3::RotationY(0.00972 * t) * Matrix3::RotationZ(-0.01118 * t);
    inversePrecession = precession.Transposed();

    gmst = Wrap(4.894961 + 230121.675315 * tu);
    lst = Wrap(gmst + location.longitude * 0.0174532925);
    obliquity = 0.409093 - 0.000227 * t;

    // Equator of date -> hour-angle frame (turn by the sidereal time), -> south,
    // east, up (tilt by the colatitude), -> east, north, up.
    const double latitude = location.latitude * 0.0174532925;
    const Matrix3 seuToEnu = Matrix3::FromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    equatorialToHorizon = seuToEnu * Matrix3::RotationY(-(latitude - 1.570796325)) * Matrix3::RotationZ(lst);
    horizonToEquatorial = equatorialToHorizon.Transposed();
    eclipticToEquatorial = Matrix3::RotationX(-obliquity);
    equatorialToEcliptic = eclipticToEquatorial.Transposed();
    // Catalogue (J2000, configured axes) -> canonical -> of date -> horizon.
    j2000ToHorizon = equatorialToHorizon * precession * geocentricAxes.Transposed();
    horizonToJ2000 = j2000ToHorizon.Transposed();

    // Sun: low-accuracy solar coordinates, mean equinox of date, plus the annual
    // aberration (20.5") so that the direction is the apparent one.
    const double m = 6.24 + 628.302 * t;
    sunLongitude = Wrap(4.895048 + 628.331951 * t + (0.033417 - 0.000084 * t) * std::sin(m) +
                        0.000351 * std::sin(2 * m));
    sunDistance = 1.00014 - (0.016708 - 0.000042 * t) * std::cos(m) - 0.000141 * std::cos(2 * m);
    sunLongitude = Wrap(sunLongitude - 0.0000993 / sunDistance);
    sun = FromEquatorial(EquatorialFromEcliptic(sunLongitude, 0.0));

    // Moon, geocentric and then seen from the observer.
    const LunarPosition lunar = ComputeLunarPosition(t);
    moonLongitude = lunar.longitude;
    moonLatitude = lunar.latitude;
    moonDistanceKm = lunar.distanceEarthRadii * kEarthRadiusKm;
    const Vector3 moonEq = EquatorialFromEcliptic(moonLongitude, moonLatitude);
    moonGeocentric = FromEquatorial(moonEq);
    {
        // Observer on the reference ellipsoid, in earth radii, in the horizon frame.
        const double e2 = kEarthFlattening * (2.0 - kEarthFlattening);
        const double sinLat = std::sin(latitude), cosLat = std::cos(latitude);
        const double n = 1.0 / std::sqrt(1.0 - e2 * sinLat * sinLat);
        const double h = location.altitude / (kEarthRadiusKm * 1000.0);
        const double rx = (n + h) * cosLat;            // from the axis
        const double rz = (n * (1.0 - e2) + h) * sinLat;  // along the axis
        const Vector3 observer(0.0, -rx * sinLat + rz * cosLat, rx * cosLat + rz * sinLat);
        const Vector3 topo = moonGeocentric.direction * lunar.distanceEarthRadii - observer;
        moon = FromEquatorial(horizonToEquatorial * topo);
    }
    moonElongation = Wrap(moonLongitude - sunLongitude);

    for (int i = 0; i < kPlanetCount; ++i) {
        planets[i].orbit = ComputePlanet(static_cast<Planet>(i), d);
        planets[i].position =
            FromEquatorial(EquatorialFromEcliptic(planets[i].orbit.eclipticLongitude, planets[i].orbit.eclipticLatitude));
    }
}

}  // namespace Welkin
