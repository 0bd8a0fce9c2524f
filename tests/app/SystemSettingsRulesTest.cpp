/*
 * Checks the pure rules behind the system settings choices: which antialiasing entry to select for
 * a stored value, the mapping between the "Off" label and value "0", and parsing and formatting of
 * preset times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SystemSettingsRules.h"

namespace {

// One row: the offered values, the stored setting, and the expected index, where -1 means nothing
// is selected.
struct SelectionCase {
    std::vector<std::string> values;
    std::string stored;
    int expected;
};

// Fallback traced: among 0,2,4,8 a stored 6 isn't offered, so index size-2 = 2 is chosen. Among
// 0,4 a stored 8 gives 2-2 = 0, a single entry gives 0, and an empty list gives -1.
TEST(SystemSettingsRules, AntialiasingSelection) {
    const std::vector<SelectionCase> cases = {
        {{"0", "2", "4", "8"}, "4", 2},  // the stored value itself
        {{"0", "2", "4", "8"}, "0", 0},
        {{"0", "2", "4", "8"}, "6", 2},  // not offered: the second-to-last entry
        {{"0", "2", "4", "8"}, "", 2},
        {{"0", "4"}, "8", 0},
        {{"0"}, "4", 0},  // fewer than two entries: the first
        {{}, "4", -1},
    };
    for (const SelectionCase& c : cases)
        EXPECT_EQ(AntialiasingSelection(c.values, c.stored), c.expected) << "stored " << c.stored << " among "
                                                                        << c.values.size();
}

TEST(SystemSettingsRules, OffStandsForZeroBothWays) {
    const std::vector<std::string> values = {"0", "2", "4", "8"};
    std::vector<std::string> labels;
    for (const std::string& value : values) labels.push_back(AntialiasingLabel(value));
    EXPECT_EQ(labels, (std::vector<std::string>{"Off", "2", "4", "8"}));
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(AntialiasingValue(labels[i]), values[i]);
}

// Accepted values lie in [0.1, 120). The whole text must be a number, and only surrounding spaces
// are allowed. A comma decimal, a unit suffix, nan and inf all give -1.
TEST(SystemSettingsRules, PresetTimesAreTakenFromATenthUpToButNotIncluding120) {
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"0.1", 0.1f},    {"119.9", 119.9f}, {"2.0", 2.0f},  {" 5 ", 5.0f},  // taken
        {"0.05", -1},     {"120", -1},       {"120.0", -1},  {"0", -1},     {"-3", -1},
        {"", -1},         {"abc", -1},       {"2,5", -1},    {"1.5s", -1},  {"nan", -1}, {"inf", -1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ParsePresetTime(c.text), c.expected) << '"' << c.text << '"';
}

// A formatted time keeps one decimal and must parse back to the same value, so a shown time can be
// stored again unchanged.
TEST(SystemSettingsRules, ShownTimesReadBackAsTheyWere) {
    EXPECT_EQ(FormatPresetTime(2), "2.0");
    EXPECT_FLOAT_EQ(ParsePresetTime(FormatPresetTime(1)), 1.0f);
}

}  // namespace
