/*
 * Formats lengths held in metres for display and parses typed lengths back into metres.
 * ParseLength trims the input and looks for "mm", then "cm", then "m". It keeps the text before
 * the first unit it finds and hands that text to ParseNumberPart. ParseNumberPart splits it at
 * blanks and accepts a decimal, a fraction, or a decimal followed by a fraction. All numeric
 * conversion goes through ParseCDouble and FormatCFixed.
 */
#include "LengthFormat.h"

#include <cctype>
#include <vector>

#include "CNumberText.h"

namespace {
constexpr int kMaxDecimals = 100;  // beyond any use; keeps the text bounded

// Only these four characters separate the parts of a mixed number.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (IsSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Returns false for empty digits, so a bare sign such as "-" is no integer.
bool AllDigits(const std::string& text, std::size_t from) {
    if (from >= text.size()) return false;
    for (std::size_t i = from; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

std::size_t SignLength(const std::string& text) { return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0; }

// Optional sign, digits with an optional decimal point; no exponent, no
// "inf"/"nan", nothing else.
bool ParseDecimal(const std::string& text, double& value) {
    std::size_t i = SignLength(text);
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so "." or "+" alone fails; the text has already passed the
    // check above before ParseCDouble sees it.
    return digits && ParseCDouble(text, value);
}

bool ParseInteger(const std::string& text, double& value) {
    // Integers only: a fraction such as "1.5/2" is refused.
    return AllDigits(text, SignLength(text)) && ParseCDouble(text, value);
}

// "a/b" with base-10 integers, b not zero.
bool ParseFraction(const std::string& text, double& value) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    double numerator = 0, denominator = 0;
    if (!ParseInteger(text.substr(0, slash), numerator) || !ParseInteger(text.substr(slash + 1), denominator))
        return false;
    if (denominator == 0) return false;
    value = numerator / denominator;
    return true;
}

bool ParseNumberPart(const std::string& text, double& value) {
    const std::vector<std::string> parts = SplitAtBlanks(text);
    // A single part may be a decimal or a fraction, for example "0.5" or "1/2".
    if (parts.size() == 1) return ParseDecimal(parts[0], value) || ParseFraction(parts[0], value);
    if (parts.size() == 2) {
        double whole = 0, fraction = 0;
        // For example, "2 3/4" gives 2 + 0.75 = 2.75. The second part must be a fraction, so "2 3"
        // fails.
        if (!ParseDecimal(parts[0], whole) || !ParseFraction(parts[1], fraction)) return false;
        value = whole + fraction;
        return true;
    }
    // Empty text and text with three or more parts are no number.
    return false;
}
}  // namespace

std::string FormatLength(int unit, int decimals, double metres) {
    // decimals is clamped to 0..kMaxDecimals before any formatting.
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxDecimals) decimals = kMaxDecimals;
    switch (unit) {
    case kLengthCentimetres:
        return FormatCFixed(metres * 100.0, decimals) + "cm";
    case kLengthMetres:
        return FormatCFixed(metres, decimals) + "m";
    default:
        return FormatCFixed(metres * 1000.0, decimals) + "mm";
    }
}

std::optional<double> ParseLength(const std::string& input) {
    const std::string text = Trim(input);
    double perMetre = 1000.0;  // divide: exact for whole millimetres
    std::string number = text;
    std::size_t at;
    // "mm" is searched first, because "m" would also match inside it; for example, "12mm" leaves
    // "12" and 12/1000 = 0.012 m.
    if ((at = text.find("mm")) != std::string::npos) {
        number = text.substr(0, at);
    } else if ((at = text.find("cm")) != std::string::npos) {
        number = text.substr(0, at);
        perMetre = 100.0;
    } else if ((at = text.find('m')) != std::string::npos) {
        number = text.substr(0, at);
        perMetre = 1.0;
    }
    double value = 0;
    // Trace: "1 1/2cm" leaves "1 1/2", which gives 1.5, and 1.5/100 = 0.015 m.
    if (!ParseNumberPart(number, value) || value < 0) return std::nullopt;
    return value / perMetre;
}
