/*
 * Pure string and number rules with no toolkit calls. ImageFilter and CaptureFormatSelection keep
 * indexes inside kImageFilters, and FilterLabel and FilterExtension split an entry such as "PNG
 * (*.png)|*.png". ParseCaptureSize and IsCaptureSizeInRange make up CheckCustomSize's two-step
 * verdict. The path and folder helpers serve the capture command's save dialog.
 */
#include "CaptureSettingsRules.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ApplicationGlobals.h"

// The sizeof division counts elements only because kImageFilters is an array, not a pointer.
int ImageFilterCount() { return static_cast<int>(sizeof kImageFilters / sizeof kImageFilters[0]); }

std::string ImageFilter(int index) {
    if (index < 0 || index >= ImageFilterCount()) index = 0;
    return kImageFilters[index];
}

int CaptureFormatSelection(long stored) {
    return stored >= 0 && stored < ImageFilterCount() ? static_cast<int>(stored) : 0;
}

std::string FilterLabel(const std::string& filter) { return filter.substr(0, filter.find('|')); }

std::string FilterExtension(const std::string& filter) {
    // rfind takes the last pattern, and pattern+2 skips "|*". For example, "PNG (*.png)|*.png"
    // gives ".png".
    const std::size_t pattern = filter.rfind("|*.");
    if (pattern == std::string::npos) return std::string();
    const std::string extension = filter.substr(pattern + 2);
    // A pattern list ("*.jpg;*.jpeg") gives its first extension.
    return extension.substr(0, extension.find(';'));
}

bool ParseCaptureSize(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(begin, &end, 10);
    // Trailing characters, as in "12px", are refused. strtoll skips leading whitespace and takes a
    // sign, so " 12" and "+12" are accepted.
    if (end == begin || *end != '\0') return false;
    // "99999999999" becomes INT_MAX and "-99999999999" becomes INT_MIN, so both later fail the
    // range check instead of wrapping.
    if (errno == ERANGE || parsed > INT_MAX)
        value = parsed < 0 ? INT_MIN : INT_MAX;
    else if (parsed < INT_MIN)
        value = INT_MIN;
    else
        value = static_cast<int>(parsed);
    return true;
}

// Negative sizes fall out with the small ones: both are refused alike.
bool IsCaptureSizeInRange(int size, int maxCaptureSize) {
    return size >= kMinimumCaptureSize && size <= maxCaptureSize;
}

CustomSizeCheck CheckCustomSize(const std::string& widthText, const std::string& heightText, int maxCaptureSize,
                                int& width, int& height) {
    // If the width fails to parse, the check stops there and `height` is left untouched.
    if (!ParseCaptureSize(widthText, width) || !ParseCaptureSize(heightText, height))
        return CustomSizeCheck::kNotNumbers;
    if (!IsCaptureSizeInRange(width, maxCaptureSize) || !IsCaptureSizeInRange(height, maxCaptureSize))
        return CustomSizeCheck::kOutOfRange;
    return CustomSizeCheck::kAccepted;
}

std::string PathWithFilterExtension(const std::string& path, const std::string& filter) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A leading dot marks a hidden file, not an extension.
    const std::size_t dot = name.rfind('.');
    // "shot.png" is returned as is, and "shot" gets ".png". ".profile" counts as having no
    // extension and becomes ".profile.png". For "shot.", the trailing dot is dropped below, giving
    // "shot.png".
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) return path;
    std::string extended = path;
    if (!name.empty() && name.back() == '.') extended.pop_back();
    return extended + FilterExtension(filter);
}

std::string CaptureStartFolder(const std::string& lastFolder, const std::string& picturesFolder,
                               const std::string& homeFolder,
                               const std::function<bool(const std::string&)>& isFolder) {
    // The last folder is tried first, then the pictures folder. Empty strings are skipped without
    // calling isFolder, and the home folder is returned without any check.
    for (const std::string* folder : {&lastFolder, &picturesFolder})
        if (!folder->empty() && isFolder(*folder)) return *folder;
    return homeFolder;
}
