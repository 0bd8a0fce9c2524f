#include "atmosphere/LunarSeries.h"

#include <cmath>

namespace Welkin {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kArcsecondsPerRadian = 206264.8062;

double Fraction(double x) { return x - std::floor(x); }
}  // namespace

LunarPosition ComputeLunarPosition(double t) {
    // Fundamental arguments in revolutions, then radians.
    const double l0 = Fraction(0.606433 + 1336.855225 * t);         // mean longitude
    const double l = kTwoPi * Fraction(0.374897 + 1325.552410 * t);  // moon's mean anomaly
    const double ls = kTwoPi * Fraction(0.993133 + 99.997361 * t);   // sun's mean anomaly
    const double d = kTwoPi * Fraction(0.827361 + 1236.853086 * t);  // mean elongation
    const double f = kTwoPi * Fraction(0.259086 + 1342.227825 * t);  // argument of latitude

    // Periodic perturbations of the longitude, arcseconds.
    const double dl = +22640.0 * std::sin(l) - 4586.0 * std::sin(l - 2 * d) + 2370.0 * std::sin(2 * d) +
                      769.0 * std::sin(2 * l) - 668.0 * std::sin(ls) - 412.0 * std::sin(2 * f) -
                      212.0 * std::sin(2 * l - 2 * d) - 206.0 * std::sin(l + ls - 2 * d) +
                      192.0 * std::sin(l + 2 * d) - 165.0 * std::sin(ls - 2 * d) + 148.0 * std::sin(l - ls) -
                      125.0 * std::sin(d) - 110.0 * std::sin(l + ls) - 55.0 * std::sin(2 * f - 2 * d);

    // Latitude: the main term taken at the perturbed argument S, plus the rest.
    const double s = f + (dl + 412.0 * std::sin(2 * f) + 541.0 * std::sin(ls)) / kArcsecondsPerRadian;
    const double h = f - 2 * d;
    const double n = -526.0 * std::sin(h) + 44.0 * std::sin(l + h) - 31.0 * std::sin(-l + h) -
                     23.0 * std::sin(ls + h) + 11.0 * std::sin(-ls + h) - 25.0 * std::sin(-2 * l + f) +
                     21.0 * std::sin(-l + f);

    LunarPosition p;
    p.longitude = kTwoPi * Fraction(l0 + dl / 1296.0e3);
    p.latitude = (18520.0 * std::sin(s) + n) / kArcsecondsPerRadian;
    p.horizontalParallax = 0.016593 + 0.000904 * std::cos(l) + 0.000166 * std::cos(2 * d - l) +
                           0.000137 * std::cos(2 * d) + 0.000049 * std::cos(2 * l);
    p.distanceEarthRadii = 1.0 / std::sin(p.horizontalParallax);
    return p;
}

}  // namespace Welkin
