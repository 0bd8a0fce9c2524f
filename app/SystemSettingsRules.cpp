#include "SystemSettingsRules.h"

#include <algorithm>

#include "CNumberText.h"

namespace {
constexpr double kShortestPresetTime = 0.1;
constexpr double kLongestPresetTime = 120;  // excluded
}  // namespace

std::string AntialiasingLabel(const std::string& value) { return value == "0" ? "Off" : value; }

std::string AntialiasingValue(const std::string& label) { return label == "Off" ? "0" : label; }

int AntialiasingSelection(const std::vector<std::string>& values, const std::string& stored) {
    if (values.empty()) return -1;
    const auto found = std::find(values.begin(), values.end(), stored);
    if (found != values.end()) return static_cast<int>(found - values.begin());
    return values.size() < 2 ? 0 : static_cast<int>(values.size()) - 2;
}

std::string FormatPresetTime(float seconds) { return FormatC("%.1f", static_cast<double>(seconds)); }

float ParsePresetTime(const std::string& text) {
    double value = 0;
    if (!ParseCDouble(text, value)) return -1;
    // The bounds are compared as the user typed them: 0.1 is in, 119.99 too.
    if (value < kShortestPresetTime || value >= kLongestPresetTime) return -1;
    return static_cast<float>(value);
}
