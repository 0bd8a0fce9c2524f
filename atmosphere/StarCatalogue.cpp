/*
 * Builds, on first use, a read-only star table from the embedded bright-star CSV. It converts
 * degrees to radians, proper motions to radians per year, and B-V indices to display colours. Rows
 * without a magnitude or a position are dropped, and a default Star is appended as a closing
 * record, which Count leaves out. PositionAt moves a star linearly by its proper motion and wraps
 * the right ascension.
 */
#include "atmosphere/StarCatalogue.h"

#include "atmosphere/CsvTable.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

extern const char* const kBrightStarsCsv;

namespace {
constexpr double kDegree = 0.017453292519943295;
constexpr double kArcsecond = kDegree / 3600.0;

enum Column { kRaDeg = 5, kDecDeg = 6, kVmag = 7, kBMinusV = 8, kPmRaCosDec = 9, kPmDec = 10 };

std::vector<Star> BuildTable() {
    const CsvTable csv(kBrightStarsCsv);
    std::vector<Star> stars;
    // The +1 reserves space for the closing record.
    stars.reserve(csv.Rows() + 1);
    for (std::size_t i = 0; i < csv.Rows(); ++i) {
        Star s;
        s.magnitude = csv.Number(i, kVmag);
        s.rightAscension = csv.Number(i, kRaDeg) * kDegree;
        s.declination = csv.Number(i, kDecDeg) * kDegree;
        StarCatalogue::ColorFromBMinusV(csv.Number(i, kBMinusV), s.red, s.green, s.blue);
        const double cosDec = std::cos(s.declination);
        const double pmRa = csv.Number(i, kPmRaCosDec);
        const double pmDec = csv.Number(i, kPmDec);
        // The catalogue gives the motion along the sky; the record keeps the rate of RA itself.
        s.properMotionRa = std::isnan(pmRa) || cosDec < 1e-9 ? 0.0 : pmRa * kArcsecond / cosDec;
        s.properMotionDec = std::isnan(pmDec) ? 0.0 : pmDec * kArcsecond;
        // Missing proper motions become zero, but a missing magnitude or position drops the row.
        if (std::isnan(s.magnitude) || std::isnan(s.rightAscension) || std::isnan(s.declination)) continue;
        stars.push_back(s);
    }
    // A default Star has magnitude 9999.
    stars.push_back(Star());  // closing record, magnitude 9999
    return stars;
}
}  // namespace

const std::vector<Star>& StarCatalogue::Stars() {
    static const std::vector<Star> stars = BuildTable();
    return stars;
}

std::size_t StarCatalogue::Count() { return Stars().size() - 1; }

void StarCatalogue::PositionAt(const Star& star, double years, double& ra, double& dec) {
    ra = star.rightAscension + star.properMotionRa * years;
    dec = star.declination + star.properMotionDec * years;
    ra = std::fmod(ra, 2.0 * M_PI);
    // fmod keeps the sign of a negative RA, so adding 2 pi maps it into [0, 2 pi). Declination is
    // not wrapped.
    if (ra < 0.0) ra += 2.0 * M_PI;
}

void StarCatalogue::ColorFromBMinusV(double bv, unsigned char& r, unsigned char& g, unsigned char& b) {
    if (std::isnan(bv)) {
        r = g = b = 255;
        return;
    }
    bv = std::clamp(bv, -0.4, 2.0);
    // Ballesteros' temperature of a black body with this colour index.
    const double t = std::clamp(4600.0 * (1.0 / (0.92 * bv + 1.7) + 1.0 / (0.92 * bv + 0.62)), 1667.0, 25000.0);
    // Planckian locus chromaticity (Kim et al. cubic fit).
    const double x = t <= 4000.0
                         ? -0.2661239e9 / (t * t * t) - 0.2343589e6 / (t * t) + 0.8776956e3 / t + 0.179910
                         : -3.0258469e9 / (t * t * t) + 2.1070379e6 / (t * t) + 0.2226347e3 / t + 0.240390;
    double y;
    if (t <= 2222.0)
        y = -1.1063814 * x * x * x - 1.34811020 * x * x + 2.18555832 * x - 0.20219683;
    else if (t <= 4000.0)
        y = -0.9549476 * x * x * x - 1.37418593 * x * x + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x * x * x - 5.87338670 * x * x + 3.75112997 * x - 0.37001483;
    // XYZ is taken at Y = 1 from the chromaticity.
    const double X = x / y, Y = 1.0, Z = (1.0 - x - y) / y;
    // This is the XYZ to linear sRGB matrix.
    double rgb[3] = {3.2406 * X - 1.5372 * Y - 0.4986 * Z, -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
                     0.0557 * X - 0.2040 * Y + 1.0570 * Z};
    // Dividing by the largest channel keeps the hue and drops brightness. Negative channels clip
    // to 0, then a 1/2.2 gamma maps to 0..255.
    const double mx = std::max({rgb[0], rgb[1], rgb[2]});
    unsigned char* out[3] = {&r, &g, &b};
    for (int i = 0; i < 3; ++i) {
        const double v = std::clamp(rgb[i] / mx, 0.0, 1.0);
        *out[i] = static_cast<unsigned char>(std::lround(255.0 * std::pow(v, 1.0 / 2.2)));
    }
}

}  // namespace Welkin
