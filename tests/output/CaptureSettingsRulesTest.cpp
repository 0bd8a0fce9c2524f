/*
 * Checks the pure rules behind the capture settings: parsing and bounding a custom image size,
 * mapping a stored format number to a list selection, the image filter strings and what is derived
 * from them, adding an extension to a typed path, and choosing where the save dialog starts. Each
 * test feeds a table of cases to one function and compares its results, with no files or windows
 * involved.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CaptureSettingsRules.h"

namespace {

// The bound is inclusive: 16384 is accepted and 16385 rejected.
constexpr int kMax = 16384;

// The sizes are text because the check starts from what was typed, before any parsing.
struct SizeCase {
    const char* width;
    const char* height;
    CustomSizeCheck expected;
};

// The table fixes the order of the rules. Text that is not a base-10 integer gives kNotNumbers
// even when the other value is out of range ("1" x "12a"). Any parsed number outside 2..max,
// negatives and overflowing ones included, gives kOutOfRange.
TEST(CaptureSettingsRules, CustomSizes) {
    const SizeCase cases[] = {
        {"2", "2", CustomSizeCheck::kAccepted},  // the smallest image
        {"640", "480", CustomSizeCheck::kAccepted},
        {"16384", "2", CustomSizeCheck::kAccepted},  // the device's largest texture
        {"2", "16384", CustomSizeCheck::kAccepted},
        {"1", "480", CustomSizeCheck::kOutOfRange},
        {"0", "480", CustomSizeCheck::kOutOfRange},
        {"-5", "480", CustomSizeCheck::kOutOfRange},  // negatives count as too large
        {"640", "1", CustomSizeCheck::kOutOfRange},
        {"16385", "480", CustomSizeCheck::kOutOfRange},
        {"99999999999999999999", "480", CustomSizeCheck::kOutOfRange},  // beyond any integer: still a number
        {"-99999999999999999999", "480", CustomSizeCheck::kOutOfRange},
        {"12a", "480", CustomSizeCheck::kNotNumbers},
        {"640", "12a", CustomSizeCheck::kNotNumbers},
        {"", "480", CustomSizeCheck::kNotNumbers},
        {"640", "", CustomSizeCheck::kNotNumbers},
        {"0x20", "480", CustomSizeCheck::kNotNumbers},  // base 10 only
        {"6.5", "480", CustomSizeCheck::kNotNumbers},
        {"640 ", "480", CustomSizeCheck::kNotNumbers},
        {"-", "480", CustomSizeCheck::kNotNumbers},
        {"1", "12a", CustomSizeCheck::kNotNumbers},  // the text is checked before the range
    };
    // The outputs are reset for each case and compared only on acceptance, so what the check
    // writes on a rejection is not pinned down.
    for (const SizeCase& c : cases) {
        int width = 0, height = 0;
        EXPECT_EQ(CheckCustomSize(c.width, c.height, kMax, width, height), c.expected)
            << "\"" << c.width << "\" x \"" << c.height << "\"";
        if (c.expected == CustomSizeCheck::kAccepted) {
            // std::stoi is safe for the expected value because every accepted case is small.
            EXPECT_EQ(width, std::stoi(c.width));
            EXPECT_EQ(height, std::stoi(c.height));
        }
    }
    // The bound is the one given, not a fixed one.
    int width = 0, height = 0;
    EXPECT_EQ(CheckCustomSize("1024", "1024", 1024, width, height), CustomSizeCheck::kAccepted);
    EXPECT_EQ(CheckCustomSize("1025", "1024", 1024, width, height), CustomSizeCheck::kOutOfRange);
}

// A leading '+' or '-' is accepted, and overflow clamps to INT_MAX (99999999999 gives 2147483647).
// That is why the 20-digit sizes above count as numbers that are out of range.
TEST(CaptureSettingsRules, ParsedValuesKeepTheirSign) {
    int value = 0;
    ASSERT_TRUE(ParseCaptureSize("-5", value));
    EXPECT_EQ(value, -5);
    ASSERT_TRUE(ParseCaptureSize("+12", value));
    EXPECT_EQ(value, 12);
    ASSERT_TRUE(ParseCaptureSize("99999999999", value));
    EXPECT_EQ(value, INT_MAX);
}

// Only 0, 1 and 2 are kept; anything else, 3, 7 and -1 among them, falls back to selection 0.
TEST(CaptureSettingsRules, StoredFormatSelection) {
    const struct {
        long stored;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(CaptureFormatSelection(c.stored), c.expected) << c.stored;
}

// The label is the filter text before '|' and the extension is the pattern after '*'. An index
// past the three filters (7) yields the first one.
TEST(CaptureSettingsRules, FilterList) {
    ASSERT_EQ(ImageFilterCount(), 3);
    const struct {
        const char* filter;
        const char* label;
        const char* extension;
    } expected[] = {{"BMP (*.bmp)|*.bmp", "BMP (*.bmp)", ".bmp"},
                    {"PNG (*.png)|*.png", "PNG (*.png)", ".png"},
                    {"JPEG (*.jpg)|*.jpg", "JPEG (*.jpg)", ".jpg"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ImageFilter(i), expected[i].filter);
        EXPECT_EQ(FilterLabel(ImageFilter(i)), expected[i].label);
        EXPECT_EQ(FilterExtension(ImageFilter(i)), expected[i].extension);
    }
    EXPECT_EQ(ImageFilter(7), expected[0].filter);
}

// An extension is added only when the last path component has none. A trailing dot counts as none,
// so "/tmp/view." gives "/tmp/view.png", not "view..png".
TEST(CaptureSettingsRules, PathExtension) {
    const std::string png = "PNG (*.png)|*.png";
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/tmp/view", "/tmp/view.png"},          // none typed: the filter's
        {"/tmp/view.png", "/tmp/view.png"},
        {"/tmp/view.jpg", "/tmp/view.jpg"},      // a typed one is the user's choice
        {"/tmp/view.", "/tmp/view.png"},
        {"/tmp/.view", "/tmp/.view.png"},        // a hidden file, not an extension
        {"/tmp/shots.d/view", "/tmp/shots.d/view.png"},  // a dot in a folder name
    };
    for (const auto& c : cases) EXPECT_EQ(PathWithFilterExtension(c.path, png), c.expected) << c.path;
}

}  // namespace

// The exists lambda reports only "/gone" and "/no-pictures" as missing. It accepts "", so the
// empty last folder falling through to Pictures shows that CaptureStartFolder itself rejects empty
// names.
TEST(CaptureSettingsRules, TheSaveDialogStartsInTheLastFolderElseThePicturesElseHome) {
    const auto exists = [](const std::string& folder) { return folder != "/gone" && folder != "/no-pictures"; };
    struct Case {
        const char* last;
        const char* pictures;
        const char* expected;
    } cases[] = {
        {"/work/shots", "/home/u/Pictures", "/work/shots"},
        {"", "/home/u/Pictures", "/home/u/Pictures"},
        {"/gone", "/home/u/Pictures", "/home/u/Pictures"},  // the last folder was removed
        {"", "/no-pictures", "/home/u"},
        {"/gone", "", "/home/u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptureStartFolder(c.last, c.pictures, "/home/u", exists), c.expected) << c.last << " " << c.pictures;
}
