/*
 * Converts between stored and shown forms: FSAA "0" and the label "Off", and preset times as
 * one-decimal text, with a range check on the way back.
 */
#include "SystemSettingsRules.h"

#include "CNumberText.h"

namespace {
constexpr double kShortestPresetTime = 0.1;
constexpr double kLongestPresetTime = 120;  // excluded
}  // namespace

std::string AntialiasingLabel(const std::string& value) { return value == "0" ? "Off" : value; }

std::string AntialiasingValue(const std::string& label) { return label == "Off" ? "0" : label; }

// Example: 1.5 seconds is shown as "1.5".
std::string FormatPresetTime(float seconds) { return FormatC("%.1f", static_cast<double>(seconds)); }

float ParsePresetTime(const std::string& text) {
    double value = 0;
    // Unparseable text gives -1, the same result as a value out of range.
    if (!ParseCDouble(text, value)) return -1;
    // The bounds are compared as the user typed them: 0.1 is in, 119.99 too.
    if (value < kShortestPresetTime || value >= kLongestPresetTime) return -1;
    return static_cast<float>(value);
}
