// The field-of-view pop-up's slider works in whole degrees (1 to 150); the
// document holds the vertical field of view in radians.
#pragma once

#include <string>

constexpr int kFovSliderMin = 1;
constexpr int kFovSliderMax = 150;

double FovDegrees(double radians);

// The slider position for a field of view: whole degrees, truncated (45.9°
// gives 45), within the slider's range. A value that came from a slider
// position maps back to that position, although the radians do not hold
// the degrees exactly.
int FovSliderPosition(double radians);

// The field of view of a slider position, in radians.
double FovFromSliderPosition(int position);

// The value text beside the slider: degrees with one decimal ("46.0").
std::string FormatFovLabel(double radians);
