/*
 * Tests the default weather background table and its lookup. MakeDefaultBackgroundSettings builds
 * nine rows in a fixed order, each with a type key, a label made by an optional translator, and
 * wind, sun light and haze values. FindBackgroundSetting returns the row whose key matches
 * exactly, otherwise the row at index 1, which is Fine1 in the default table, by reference so
 * edits reach the table. FindExactBackgroundSetting returns null for an unknown key, and
 * CurrentWeatherKey chooses the key that is looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "BackgroundSetting.h"

namespace {
struct ExpectedRow {
    const char* type;
    float wind, brightness, contrast, haze;
};

// Expected rows in the order the table must hold them; index 1 is Fine1, the lookup fallback, and
// index 5 is Rain.
const ExpectedRow kRows[] = {
    {"ClearSky", 10, 0.2f, 0.85f, 0},  {"Fine1", 10, 0.2f, 0.85f, 0},   {"Fine2", 20, 0.2f, 0.85f, 0},
    {"Cloudy1", 20, 0.2f, 0.85f, 0},   {"Cloudy2", 40, 0.2f, 0.4f, 0},  {"Rain", 40, -0.2f, 0.02f, 100000},
    {"Snow", 5, -0.2f, 0.02f, 100000}, {"Storm", 160, -0.35f, 0.02f, 100000}, {"Texture", 10, 0.3f, 0.7f, 10000},
};

// Wraps the key in brackets, so a translated label is easy to tell from its key.
std::string Bracketed(const char* key) { return std::string("[") + key + "]"; }
}  // namespace

TEST(BackgroundSetting, DefaultTableHasTheNineRowsInOrder) {
    const BackgroundSettings table = MakeDefaultBackgroundSettings();
    ASSERT_EQ(table.size(), std::size(kRows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(kRows[i].type);
        EXPECT_EQ(table[i].type, kRows[i].type);
        EXPECT_EQ(table[i].windSpeed, kRows[i].wind);
        EXPECT_EQ(table[i].sunLightBrightness, kRows[i].brightness);
        EXPECT_EQ(table[i].sunLightContrast, kRows[i].contrast);
        EXPECT_EQ(table[i].hazeDepth, kRows[i].haze);
        EXPECT_EQ(table[i].label, kRows[i].type) << "no catalogue: the key is the label";
    }
}

TEST(BackgroundSetting, LabelsGoThroughTheGivenTranslator) {
    const BackgroundSettings table = MakeDefaultBackgroundSettings(&Bracketed);
    EXPECT_EQ(table[0].label, "[ClearSky]");
    EXPECT_EQ(table[8].label, "[Texture]");
    EXPECT_EQ(table[8].type, "Texture") << "the key itself is never translated";
}

TEST(BackgroundSetting, FindMatchesExactlyAndFallsBackToFine1) {
    BackgroundSettings table = MakeDefaultBackgroundSettings();
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Storm", "Storm"}, {"Texture", "Texture"}, {"ClearSky", "ClearSky"},
        {"storm", "Fine1"},  // case-sensitive
        {"", "Fine1"},      {"Default", "Fine1"}, {"Storm ", "Fine1"},
    };
    // Any key that is not an exact, case-sensitive match, including the empty key and one with a
    // trailing space, gives Fine1.
    for (const Case& c : cases) EXPECT_EQ(FindBackgroundSetting(table, c.key).type, c.expected) << c.key;

    FindBackgroundSetting(table, "Rain").windSpeed = 77;
    EXPECT_EQ(table[5].windSpeed, 77) << "the row is returned by reference, for the panel to edit";
    EXPECT_EQ(FindExactBackgroundSetting(table, "Unknown"), nullptr);
}

// The fallback is taken by position, not by type, so the edited row 1 comes back; a one-row table
// has no row 1 and throws std::logic_error.
TEST(BackgroundSetting, FindOnAnEditedTableKeepsTheFallbackRowByPosition) {
    BackgroundSettings table = MakeDefaultBackgroundSettings();
    table[1].windSpeed = 3;
    const BackgroundSettings& constTable = table;
    EXPECT_EQ(FindBackgroundSetting(constTable, "nothing").windSpeed, 3);
    BackgroundSettings tooShort(1);
    EXPECT_THROW(FindBackgroundSetting(tooShort, "x"), std::logic_error);
}

// With false the key is Texture whatever weather is passed; with true the weather key is used, and
// an unknown one falls back to Fine1.
TEST(BackgroundSetting, TheSkyBoxModeUsesTheTextureRow) {
    BackgroundSettings table = MakeDefaultBackgroundSettings();
    EXPECT_EQ(FindBackgroundSetting(table, CurrentWeatherKey(false, "Storm")).type, "Texture");
    EXPECT_EQ(FindBackgroundSetting(table, CurrentWeatherKey(true, "Storm")).type, "Storm");
    EXPECT_EQ(FindBackgroundSetting(table, CurrentWeatherKey(true, "Default")).type, "Fine1");
}
