#include "FovSliderMapping.h"

#include <algorithm>
#include <cmath>

#include "CNumberText.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Radians stored as a float come back a few millionths of a degree below the
// whole degree they were made from; truncation must not drop that degree.
constexpr double kWholeDegreeTolerance = 1e-4;
}  // namespace

double FovDegrees(double radians) { return radians / kPi * 180.0; }

int FovSliderPosition(double radians) {
    const double degrees = FovDegrees(radians);
    if (!std::isfinite(degrees)) return kFovSliderMin;
    const double whole = std::floor(degrees + kWholeDegreeTolerance);
    return static_cast<int>(std::clamp(whole, double(kFovSliderMin), double(kFovSliderMax)));
}

double FovFromSliderPosition(int position) { return position / 180.0 * kPi; }

std::string FormatFovLabel(double radians) { return FormatC("%.1f", FovDegrees(radians)); }
