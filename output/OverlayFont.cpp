/*
 * Decides which TrueType file the date/time overlay is drawn with and which code points its font
 * texture must hold. ChooseOverlayFontFile accepts a stored name only when IsPlainFileName passes
 * and one of the two lookup callbacks finds the name. FontCodePoints decodes the text with
 * CodePoints and appends a one-point range for each character outside the fixed base range.
 */
#include "OverlayFont.h"

#include <cstdint>
#include <set>

#include "DateTimeOverlaySettings.h"

namespace {
constexpr std::uint32_t kFirstBaseCodePoint = 33;
constexpr std::uint32_t kLastBaseCodePoint = 166;

// Code points of UTF-8 text; a malformed byte stands for itself, so nothing
// of the text is lost from the font.
std::set<std::uint32_t> CodePoints(const std::string& text) {
    std::set<std::uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte, for example 0xC3 >> 5 == 0x6 gives 2. A
        // stray continuation byte or a byte of 0xF8 and above gives 0.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        std::uint32_t point = length == 1 ? byte : length == 2 ? byte & 0x1Fu : length == 3 ? byte & 0x0Fu : byte & 0x07u;
        // A sequence cut short by the end of the text is invalid as well.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            // For example, "é" is C3 A9: 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9 = 233.
            point = (point << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            // Only the lead byte is taken and the walk advances one byte, so the following bytes
            // are examined again as lead bytes.
            points.insert(byte);
            ++i;
            continue;
        }
        points.insert(point);
        i += static_cast<std::size_t>(length);
    }
    return points;
}
}  // namespace

bool IsPlainFileName(const std::string& name) {
    // An empty name or a dot name is rejected before the separator checks.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string ChooseOverlayFontFile(const std::string& stored,
                                  const std::function<bool(const std::string&)>& inProgramFonts,
                                  const std::function<bool(const std::string&)>& inSystemFonts) {
    // The lookups run only for plain names, and the program's fonts are asked first; the system
    // lookup is skipped when the first one answers true.
    if (IsPlainFileName(stored) && (inProgramFonts(stored) || inSystemFonts(stored))) return stored;
    return kDefaultOverlayFontFile;
}

std::string FontCodePoints(const std::string& text) {
    // The base range always comes first, so empty or base-only text yields just "33-166".
    std::string ranges = std::to_string(kFirstBaseCodePoint) + "-" + std::to_string(kLastBaseCodePoint);
    // The set is ordered and holds no duplicates, so "Jéé" yields "33-166 233-233".
    for (std::uint32_t point : CodePoints(text)) {
        // Control characters and the space have no glyph in the texture.
        if (point <= 32 || (point >= kFirstBaseCodePoint && point <= kLastBaseCodePoint)) continue;
        ranges += " " + std::to_string(point) + "-" + std::to_string(point);
    }
    return ranges;
}
