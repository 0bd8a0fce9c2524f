/*
 * Computes the sun's position from a Julian day and a place. First it finds the sun's ecliptic
 * longitude from mean elements and a two-term correction. It turns that into right ascension and
 * declination, then uses local sidereal time to get the hour angle, and from that the azimuth and
 * altitude. Every angle is worked in degrees and converted to radians only for the trigonometry.
 */
#include "ComputedSun.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

double Reduce360(double degrees) {
    const double r = std::fmod(degrees, 360.0);
    return r < 0 ? r + 360.0 : r;
}
}  // namespace

ComputedSun ComputeSun(double julianDay, double latitude, double longitude) {
    // T is time in units of 36525 days from a fixed Julian day. The polynomial terms below grow
    // with it.
    const double T = (julianDay - 2415021.0) / 36525.0;
    const double L = Reduce360(280.6824 + 36000.769325 * T + 0.000722222 * T * T);
    const double P = Reduce360(281.2206 + 1.717697 * T + 0.000483333 * T * T + 2.77777e-6 * T * T * T);
    const double M = L - P;
    const double lambda = L + (1.91946 - 0.00478889 * T - 1.44444e-5 * T * T) * std::sin(M * kDeg) +
                          0.0200939 * std::sin(2 * M * kDeg);
    // The sun's ecliptic latitude is taken as zero, so the sb and cb terms below reduce to 0 and
    // 1.
    const double beta = 0.0;
    const double epsilon = 23.4523 - 0.013 * T - 1.6388e-7 * T * T;

    ComputedSun sun;
    const double sl = std::sin(lambda * kDeg), cl = std::cos(lambda * kDeg);
    const double sb = std::sin(beta * kDeg), cb = std::cos(beta * kDeg);
    const double se = std::sin(epsilon * kDeg), ce = std::cos(epsilon * kDeg);
    sun.rightAscension = Reduce360(std::atan2(sl * cb * ce - sb * se, cl * cb) / kDeg);
    sun.declination = std::asin(sb * ce + cb * se * sl) / kDeg;

    const double d = julianDay - 2415020.0;
    // Sidereal time is accumulated in hours and divided by 24, so only the fractional part counts.
    // Longitude shifts it by one hour per 15 degrees east.
    const double theta = (3.24e-14 * d * d + 24.0 * 1.0027379092558308 * d + 18.6461 + longitude / 15.0) / 24.0;
    double lst = 24.0 * (theta - std::floor(theta));
    // After the floor above, lst already lies in [0, 24), so this branch only guards rounding.
    if (lst < 0) lst += 24.0;

    const double H = (15.0 * lst - sun.rightAscension) * kDeg;
    const double phi = latitude * kDeg, delta = sun.declination * kDeg;
    // Azimuth is measured from south with west positive. The atan2 keeps it in (-180, 180].
    sun.azimuth = std::atan2(std::sin(H), std::sin(phi) * std::cos(H) - std::tan(delta) * std::cos(phi)) / kDeg;
    sun.altitude =
        std::asin(std::sin(phi) * std::sin(delta) + std::cos(H) * std::cos(phi) * std::cos(delta)) / kDeg;
    return sun;
}
