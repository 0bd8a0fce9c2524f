/*
 * Formats and parses numbers in the "C" convention whatever the process locale is. Formatting
 * switches only the calling thread to a cached "C" locale for the duration of the printf call,
 * while parsing passes that locale straight to strtod_l or strtof_l without switching.
 * FormatCFloat prefers std::to_chars, whose output never depends on the locale.
 */
#include "CNumberText.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <vector>

namespace {
locale_t CLocale() {
    // Created on first use and kept for the life of the program.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches the calling thread to the "C" convention while alive.
class ScopedCLocale {
public:
    // uselocale returns the thread's previous locale, which the destructor puts back.
    ScopedCLocale() : previous_(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

std::string VFormatC(const char* format, va_list arguments) {
    ScopedCLocale cLocale;
    va_list copy;
    // vsnprintf consumes a va_list, so the sizing call uses a copy and the original stays usable
    // for the second call.
    va_copy(copy, arguments);
    // With a null buffer and size 0, vsnprintf only returns the length needed, which excludes the
    // terminating NUL; hence the + 1 below.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

namespace {
bool OnlySpaceFrom(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == '\0';
}

bool StartsWithNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // True whenever the text holds any non-space character: "  " gives false and " x" gives true.
    // Whether it is a number is left to the strto*_l call.
    return i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]));
}
}  // namespace

std::string FormatCFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // "%.9g" keeps enough significant digits for a float to read back unchanged.
    if (result.ec != std::errc()) return FormatC("%.9g", static_cast<double>(value));
    return std::string(buffer, result.ptr);
}

std::string FormatCFixed(double value, int decimals) {
    // A negative count is treated as 0, so 2.7 with -3 decimals gives "3".
    if (decimals < 0) decimals = 0;
    return FormatC("%.*f", decimals, value);
}

std::string FormatC(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = VFormatC(format, arguments);
    va_end(arguments);
    return text;
}

bool ParseCDouble(const std::string& text, double& value) {
    if (!StartsWithNumber(text)) return false;
    char* end = nullptr;
    const double parsed = strtod_l(text.c_str(), &end, CLocale());
    // Trailing text other than space fails the parse: "1.5x" is rejected, and so is "1,5", where
    // parsing stops at the comma. An overflowing value comes back as infinity and is rejected by
    // the isfinite test.
    if (end == text.c_str() || !OnlySpaceFrom(end) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool ParseCFloat(const std::string& text, float& value) {
    if (!StartsWithNumber(text)) return false;
    char* end = nullptr;
    const float parsed = strtof_l(text.c_str(), &end, CLocale());
    if (end == text.c_str() || !OnlySpaceFrom(end) || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}
