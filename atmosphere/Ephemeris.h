#pragma once

#include "atmosphere/LocalTime.h"
#include "atmosphere/Location.h"
#include "atmosphere/Matrix3.h"
#include "atmosphere/PlanetTheory.h"
#include "atmosphere/StarCatalogue.h"
#include "atmosphere/Vector3.h"

namespace Welkin {

// Where a body stands for the observer.
struct BodyPosition {
    double rightAscension = 0.0;  // radians, equator of date
    double declination = 0.0;     // radians
    double azimuth = 0.0;         // radians from north through east
    double altitude = 0.0;        // radians above the horizon (no refraction)
    Vector3 direction{0, 0, 1};   // unit vector in the engine frame (x east, y north, z up)
};

struct PlanetState {
    PlanetPosition orbit;
    BodyPosition position;
};

// Sun, moon, planets and the frame rotations for a date, time and place.
//
// Frames: "equatorial" is the mean equator and equinox of date unless called
// J2000; its axes are x toward the equinox and z toward the north celestial pole
// ("geocentric-z-is-up" true, the default) or, when false, the axes
// (x, pole, -y) of that frame, i.e. y toward the pole, still right-handed.
// "Horizon" is the engine frame of Basis: x east, y north, z up.
//
// Sun and planets are geocentric; the moon is topocentric: its parallax reaches
// one degree, far more than the series' own error, so it is taken off for the
// observer's place on the reference ellipsoid.
class Ephemeris {
public:
    explicit Ephemeris(bool geocentricZIsUp = true);

    // Recomputes when the time or the place differs from the previous call;
    // returns whether it did.
    bool UpdateEphemeris(const LocalTime& time, const Location& location);
    long GetUpdateCount() const { return updateCount; }

    double GetJulianCenturies() const { return t; }    // terrestrial time
    double GetJulianCenturiesUt() const { return tu; }
    double GetGreenwichSiderealTime() const { return gmst; }  // radians, mean
    double GetLocalSiderealTime() const { return lst; }       // radians, mean
    double GetObliquity() const { return obliquity; }         // radians

    const BodyPosition& GetSun() const { return sun; }
    double GetSunEclipticLongitude() const { return sunLongitude; }
    double GetSunDistance() const { return sunDistance; }  // AU

    const BodyPosition& GetMoon() const { return moon; }             // topocentric
    const BodyPosition& GetMoonGeocentric() const { return moonGeocentric; }
    double GetMoonEclipticLongitude() const { return moonLongitude; }
    double GetMoonEclipticLatitude() const { return moonLatitude; }
    double GetMoonDistance() const { return moonDistanceKm; }  // geocentric, km
    // Elongation E: moon's ecliptic longitude minus the sun's, in [0, 2 pi).
    double GetMoonPhaseAngle() const { return moonElongation; }
    double GetMoonIlluminatedFraction() const { return (1.0 - std::cos(moonElongation)) * 0.5; }

    const PlanetState& GetPlanet(Planet p) const { return planets[p]; }

    // Rotations between the frames (each inverse is the transpose).
    const Matrix3& GetPrecession() const { return precession; }  // J2000 -> date
    const Matrix3& GetInversePrecession() const { return inversePrecession; }
    const Matrix3& GetEquatorialToHorizon() const { return equatorialToHorizon; }  // of date
    const Matrix3& GetHorizonToEquatorial() const { return horizonToEquatorial; }
    const Matrix3& GetEclipticToEquatorial() const { return eclipticToEquatorial; }
    const Matrix3& GetEquatorialToEcliptic() const { return equatorialToEcliptic; }
    // J2000 catalogue positions straight to the horizon: what the star shader needs.
    const Matrix3& GetEquatorialJ2000ToHorizon() const { return j2000ToHorizon; }
    const Matrix3& GetHorizonToEquatorialJ2000() const { return horizonToJ2000; }

    // Unit vector of a J2000 catalogue position in the configured geocentric axes.
    Vector3 GeocentricVector(double rightAscension, double declination) const;
    // Direction in the horizon frame of a J2000 catalogue position.
    Vector3 HorizonFromJ2000(double rightAscension, double declination) const;
    // Direction of a catalogue star now: its proper motion carried from epoch
    // 2000.0 to the current date, then precessed and turned to the horizon.
    Vector3 StarDirection(const Star& star) const;

private:
    void Compute(const LocalTime& time, const Location& location);
    BodyPosition FromEquatorial(const Vector3& equatorialOfDate) const;
    Vector3 EquatorialFromEcliptic(double longitude, double latitude) const;

    bool geocentricZIsUp;
    Matrix3 geocentricAxes;  // canonical (z to pole) -> configured axes
    bool hasResult = false;
    LocalTime lastTime;
    Location lastLocation;
    long updateCount = 0;

    double t = 0.0, tu = 0.0, gmst = 0.0, lst = 0.0, obliquity = 0.0;
    BodyPosition sun, moon, moonGeocentric;
    double sunLongitude = 0.0, sunDistance = 1.0;
    double moonLongitude = 0.0, moonLatitude = 0.0, moonDistanceKm = 384400.0, moonElongation = 0.0;
    PlanetState planets[kPlanetCount];

    Matrix3 precession, inversePrecession;
    Matrix3 equatorialToHorizon, horizonToEquatorial;
    Matrix3 eclipticToEquatorial, equatorialToEcliptic;
    Matrix3 j2000ToHorizon, horizonToJ2000;
};

}  // namespace Welkin
