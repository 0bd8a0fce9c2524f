/*
 * Converts season codes between the current numbering and the one used by older files, reads
 * today's local date, and builds the settings of a new document. The new-document values differ
 * from the member initialisers that a main.cfg read falls back on: the time scale is 0 instead of
 * 1, and the display precisions are 1 instead of 2. The observer's place and the date come from
 * ApplicationSceneDefaults.
 */
#include "SceneSettings.h"

#include <ctime>

#include "JulianDay.h"
#include "Translation.h"

const char* const kDefaultOverlayFontFile = "mplus-1p-medium.ttf";

// Only codes 2 to 5 move. For example, stored 4 becomes kSeasonWinter (6), while 0 and 1 stay as
// they are.
int RemapOldSeason(int storedSeason) {
    switch (storedSeason) {
    case 2: return kSeasonSummer;
    case 3: return kSeasonAutumn;
    case 4: return kSeasonWinter;
    case 5: return kSeasonWinterNoSnow;
    default: return storedSeason;
    }
}

// The round trip loses the leafless choice: kSeasonAutumnNoLeaves (5) is stored as 3 and reads
// back as kSeasonAutumn (4).
int SeasonForOldFile(int season) {
    switch (season) {
    case kSeasonSummer: return 2;
    case kSeasonAutumn: return 3;
    case kSeasonWinter: return 4;
    case kSeasonWinterNoSnow: return 5;
    // Older files know no leafless variants: store the season they belong to.
    case kSeasonSpringNoLeaves: return kSeasonSpring;
    case kSeasonAutumnNoLeaves: return 3;
    default: return season;
    }
}

CalendarDate LocalDateToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a broken-down local time in which tm_year counts from 1900 and tm_mon from
    // 0, hence the offsets below.
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

SceneSettings MakeDefaultSceneSettings(const ApplicationSceneDefaults& defaults) {
    SceneSettings s;  // reader defaults where a new document has no value of its own
    s.edgeMode = 2;
    s.moveMode = 0;
    s.fogOn = false;
    s.fogDensity = 0.00001f;
    s.fogColour = ColourF{0.99f, 0.99f, 0.99f, 1.0f};
    s.sunAzimuth = 0;
    s.sunRotation = static_cast<float>(3.14159265358979323846 / 3);
    s.reductionLevel = 2;
    s.backgroundSimulation = true;
    s.backgroundTexture = "Default";
    s.backgroundSimulationType = "Default";
    s.backgroundSettings = MakeDefaultBackgroundSettings(&Translate);
    s.timeScale = 0;
    s.constantCloudSpeed = true;
    s.observerLatitude = defaults.observerLatitude;
    s.observerLongitude = defaults.observerLongitude;
    s.renderingMode = 1;
    s.autoLightSwitching = true;
    s.renderingConfig = 0;
    // Takes the day from defaults.today at hour 10, placed in time by kDefaultTimeLongitude rather
    // than by the observer's longitude.
    s.time = CalendarToJulianDay(defaults.today.year, defaults.today.month, defaults.today.day, 10.0,
                                 kDefaultTimeLongitude);
    s.season = kSeasonNone;
    s.scaleType = 0;
    s.lengthDisplayUnit = 2;
    s.lengthDisplayPrecision = 1;
    s.angleDisplayPrecision = 1;
    s.currentObjectSetHint.clear();
    s.bounds = SceneBoundingBox();
    s.dateTimeOverlay = defaults.dateTimeOverlay;
    s.dateTimeOverlay.needsRebuild = true;
    s.customOverlays.clear();
    s.constants = GetSceneConstants();  // process-wide: a new document does not change them
    return s;
}
