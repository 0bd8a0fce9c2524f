/*
 * Tests how a new scene's settings come from the application's defaults, and how those defaults
 * are read from and written to a wxFileConfig. OpenConfig builds a configuration in memory from
 * text and Saved turns one back into text, so a write-then-read round trip needs no file on disk.
 * Tests that install a translate function keep a CatalogueGuard alive, so the identity translation
 * comes back when the test ends, even after a failed assertion. The season test checks that
 * old-file season numbers map to new ones, and that RemapOldSeason undoes SeasonForOldFile for
 * each new value.
 */
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <cmath>
#include <cstring>

#include "JulianDay.h"
#include "SceneDefaultsConfig.h"
#include "SceneSettings.h"
#include "Translation.h"

namespace {
// Resets the translate function to nullptr when destroyed, so a catalogue installed by one test
// does not reach later tests.
struct CatalogueGuard {
    ~CatalogueGuard() { SetTranslateFunction(nullptr); }
};

// An application configuration in the text form the program stores, held in memory.
std::unique_ptr<wxFileConfig> OpenConfig(const std::string& text = std::string()) {
    // wxFileConfig parses the whole stream in its constructor, so the stream may go out of scope
    // when this function returns; empty text gives a configuration with no entries.
    wxMemoryInputStream in(text.data(), text.size());
    return std::make_unique<wxFileConfig>(in, wxConvUTF8);
}

// Returns the configuration as the UTF-8 text wxFileConfig would write to a file.
std::string Saved(wxFileConfig& config) {
    wxMemoryOutputStream out;
    config.Save(out, wxConvUTF8);
    // The string is sized from the stream's length first, so CopyTo can fill it in one call.
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}
}  // namespace

TEST(SceneSettings, NewDocumentDefaults) {
    CatalogueGuard guard;
    // Each translated text gets a leading '~', so the test can tell a label that went through the
    // catalogue from an untranslated type key.
    SetTranslateFunction([](const char* key) { return std::string("~") + key; });
    ApplicationSceneDefaults defaults;
    defaults.today = CalendarDate{2024, 3, 5};
    defaults.observerLatitude = 40.7f;
    defaults.observerLongitude = -74.0f;
    defaults.dateTimeOverlay.showDate = true;
    // Set to false here to show that MakeDefaultSceneSettings turns it back on.
    defaults.dateTimeOverlay.needsRebuild = false;
    const SceneSettings s = MakeDefaultSceneSettings(defaults);

    // 10:00 of today in the zone of 139.41 E, whatever the observer's longitude.
    EXPECT_EQ(s.time, CalendarToJulianDay(2024, 3, 5, 10, 139.41));
    // Converting back in the same zone must give the date and hour that went in; the hour is
    // compared with a tolerance because the Julian day is a floating value.
    const CalendarTime local = JulianDayToCalendar(s.time, 139.41);
    EXPECT_EQ(local.year, 2024);
    EXPECT_EQ(local.month, 3);
    EXPECT_EQ(local.day, 5);
    EXPECT_NEAR(local.hour, 10, 1e-6);

    EXPECT_EQ(s.observerLatitude, 40.7f);
    EXPECT_EQ(s.observerLongitude, -74.0f);
    EXPECT_EQ(s.timeScale, 0);
    EXPECT_EQ(s.lengthDisplayUnit, 2);
    EXPECT_EQ(s.lengthDisplayPrecision, 1);
    EXPECT_EQ(s.angleDisplayPrecision, 1);
    EXPECT_EQ(s.fogColour, (ColourF{0.99f, 0.99f, 0.99f, 1}));
    EXPECT_EQ(s.sunRotation, static_cast<float>(M_PI / 3));
    EXPECT_EQ(s.renderingMode, 1);
    EXPECT_EQ(s.season, kSeasonNone);
    EXPECT_TRUE(s.bounds.empty);
    EXPECT_TRUE(s.dateTimeOverlay.showDate);
    EXPECT_TRUE(s.dateTimeOverlay.needsRebuild) << "a new document's overlay is built anew";
    EXPECT_TRUE(s.customOverlays.empty());
    // Nine background rows; row 7 is Storm, whose label carries the '~' of the translate function
    // while its type does not.
    ASSERT_EQ(s.backgroundSettings.size(), 9u);
    EXPECT_EQ(s.backgroundSettings[7].label, "~Storm");
    EXPECT_EQ(s.backgroundSettings[7].type, "Storm");
    EXPECT_EQ(s.constants, GetSceneConstants()) << "a new document leaves the process-wide constants alone";
}

// The default constructor takes today from LocalDateToday; only the year and month are compared,
// so a change of day between the two calls fails the test only when it also changes the month.
TEST(SceneSettings, DefaultApplicationValuesUseTheLocalDate) {
    const ApplicationSceneDefaults defaults;
    const CalendarDate today = LocalDateToday();
    EXPECT_EQ(defaults.today.year, today.year);
    EXPECT_EQ(defaults.today.month, today.month);
    EXPECT_EQ(defaults.observerLatitude, 35.41f);
    EXPECT_EQ(defaults.observerLongitude, 139.41f);
    EXPECT_GE(today.year, 2024);
}

// The built-in constants and the reader defaults differ in every field compared; hitDepth is
// checked only for the reader defaults.
TEST(SceneSettings, ProcessConstantsStartBuiltIn) {
    const SceneConstants builtIn;
    EXPECT_EQ(builtIn.minEyeHeight, 0.5f);
    EXPECT_EQ(builtIn.eyeHeightStep, 4);
    EXPECT_EQ(builtIn.movementSpeedRef, 45);
    EXPECT_EQ(builtIn.cameraKeyAnimationRef, 0);
    const SceneConstants reader = SceneConstants::ReaderDefaults();
    EXPECT_EQ(reader.minEyeHeight, 0.0001f);
    EXPECT_EQ(reader.eyeHeightStep, 3);
    EXPECT_EQ(reader.movementSpeedRef, 200);
    EXPECT_EQ(reader.cameraKeyAnimationRef, 40);
    EXPECT_EQ(reader.hitDepth, 8);
}

TEST(SceneSettings, SeasonRemapBothWays) {
    // Old and new season numbers: 0 and 1 stay, 2 to 5 move up to 3, 4, 6 and 7, and 6 and 7 stay
    // as they are.
    const int oldToNew[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 6}, {7, 7}};
    for (const auto& pair : oldToNew) EXPECT_EQ(RemapOldSeason(pair[0]), pair[1]) << pair[0];
    // No old number maps to 2 or 5, so the round trip is checked only for the six new values that
    // can be reached.
    for (int season : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(RemapOldSeason(SeasonForOldFile(season)), season) << season;
}

// With no stored entries the reader falls back to the built-in observer place and a default
// overlay that still needs a rebuild.
TEST(SceneDefaultsConfig, EmptyConfigurationGivesBuiltInValues) {
    auto config = OpenConfig();
    const ApplicationSceneDefaults d = ReadApplicationSceneDefaults(*config);
    EXPECT_EQ(d.observerLatitude, 35.41f);
    EXPECT_EQ(d.observerLongitude, 139.41f);
    EXPECT_EQ(d.dateTimeOverlay, DateTimeOverlaySettings());
    EXPECT_TRUE(d.dateTimeOverlay.needsRebuild);
}

// Writes the observer place and the overlay defaults to one configuration, saves it as text, then
// reads that text into a fresh configuration and from there into a new document.
TEST(SceneDefaultsConfig, StoredDefaultsReachTheNextNewDocument) {
    DateTimeOverlaySettings stored;
    stored.showDate = stored.showTime = stored.showLocation = true;
    stored.position = 3;
    stored.timeFormat = false;
    // A font name holding an environment variable shows whether reading expands it.
    stored.fontFileName = "$HOME/fonts/times.ttf";
    stored.colour = ColourBytes{1, 2, 3, 4};
    stored.pointSize = 40;
    std::string text;
    {
        auto config = OpenConfig();
        config->Write(kObserverLatitudeKey, -33.9);
        config->Write(kObserverLongitudeKey, 151.2);
        WriteDateTimeOverlayDefaults(*config, stored);
        text = Saved(*config);
    }
    // The overlay defaults are written under this nested group.
    EXPECT_NE(text.find("[Settings/Defaults/DateTimeOverlay/DateTimeOverlay]"), std::string::npos) << text;
    auto config = OpenConfig(text);
    // wxFileConfig expands environment variables by default; the test expects the reader to leave
    // the font name unexpanded and this setting unchanged afterwards.
    ASSERT_TRUE(config->IsExpandingEnvVars());
    const ApplicationSceneDefaults d = ReadApplicationSceneDefaults(*config);
    EXPECT_TRUE(config->IsExpandingEnvVars()) << "the configuration's own setting is restored";
    EXPECT_EQ(d.observerLatitude, -33.9f);
    EXPECT_EQ(d.observerLongitude, 151.2f);
    EXPECT_EQ(d.dateTimeOverlay, stored) << "the font name is not expanded";
    // The point size is stored as its own entry under the overlay group's full path.
    EXPECT_TRUE(config->HasEntry("/Settings/Defaults/DateTimeOverlay/DateTimeOverlay/PointSize"));

    // The values read reach a new document unchanged.
    const SceneSettings s = MakeDefaultSceneSettings(d);
    EXPECT_EQ(s.dateTimeOverlay, stored);
    EXPECT_EQ(s.observerLongitude, 151.2f);
}
