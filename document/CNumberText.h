// Numbers as text in the "C" convention (decimal point, no grouping),
// whatever locale the user interface runs in: files written on one desktop
// must read the same on another, and a German "1,5" is no number here.
#pragma once

#include <cstdarg>
#include <string>

// Shortest text that reads back as exactly the same float.
std::string FormatCFloat(float value);

// Fixed notation with `decimals` digits after the point.
std::string FormatCFixed(double value, int decimals);

// printf into a std::string with the "C" numeric convention (thread-local
// switch, so other threads keep their locale).
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatC(const char* format, va_list arguments);

// Parse the whole text (surrounding white space allowed) as a finite number;
// false on anything else, including "nan", "inf" and overflow.
bool ParseCDouble(const std::string& text, double& value);
bool ParseCFloat(const std::string& text, float& value);
