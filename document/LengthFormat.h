// Display and entry of lengths (eye height) in the scene's length unit.
#pragma once

#include <optional>
#include <string>

// Length display units as main.cfg stores them; any other value shows millimetres.
enum LengthUnit : int { kLengthMillimetres = 2, kLengthCentimetres = 3, kLengthMetres = 4 };

// The length with `decimals` digits and the unit symbol, no blank between:
// FormatLength(3, 1, 1.234) == "123.4cm". Negative decimals count as 0.
std::string FormatLength(int unit, int decimals, double metres);

// Reads a typed length: a number, a fraction "a/b" or a mixed number
// "n a/b", followed by "mm", "cm" or "m" (lower case); no unit means
// millimetres; text after the unit is ignored. Returns metres, or nothing
// for text that is no length, a zero denominator or a negative result.
std::optional<double> ParseLength(const std::string& text);
