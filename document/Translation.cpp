/*
 * Holds one process-wide lookup function, and the formatting that falls back to the key whenever a
 * catalogue format's conversions differ from the key's; without a lookup every key is its own
 * text.
 */
#include "Translation.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {
TranslateFunction gTranslate = nullptr;
}

void SetTranslateFunction(TranslateFunction function) { gTranslate = function; }

std::string Translate(const char* key) { return gTranslate ? gTranslate(key) : std::string(key); }

namespace {
// A catalogue is outside input: accept a translated format only when it holds
// exactly one "%d" (and any number of "%%"), so it cannot read other arguments.
bool HasSingleIntegerConversion(const std::string& format) {
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return false;
        if (format[i + 1] == '%') { ++i; continue; }
        if (format[i + 1] != 'd') return false;
        ++conversions;
        ++i;
    }
    return conversions == 1;
}
}  // namespace

std::string TranslateFormat(const char* key, int value) {
    std::string format = Translate(key);
    if (!HasSingleIntegerConversion(format)) format = key;
    // The first call only measures the length; the second writes into a buffer one byte longer for
    // the terminator. A negative length returns the format unformatted.
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length < 0) return format;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

namespace {
// The printf conversions of a format ("%.1f", "%s", ...), "%%" left out.
std::vector<std::string> Conversions(const std::string& format) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            i = j;
            continue;
        }
        while (j < format.size() && !std::isalpha(static_cast<unsigned char>(format[j]))) ++j;
        found.push_back(format.substr(i, j - i + 1));
        i = j;
    }
    return found;
}
}  // namespace

std::string TranslatedFormat(const char* key) {
    const std::string translated = Translate(key);
    // Compared as ordered lists: a translation that swaps "%s" and "%.1f", or drops one of them,
    // falls back to the key.
    return Conversions(translated) == Conversions(key) ? translated : std::string(key);
}
