/*
 * Builds the built-in background table and finds rows in it by weather key. When a key has no row,
 * lookup falls back to the table's second row, so row order matters. CurrentWeatherKey picks which
 * row is in use, from the mode and the simulated weather type.
 */
#include "BackgroundSetting.h"

#include <stdexcept>

const char* const kFallbackWeatherKey = "Fine1";
const char* const kTextureWeatherKey = "Texture";

BackgroundSettings MakeDefaultBackgroundSettings(LabelTranslator translate) {
    struct Row {
        const char* type;
        float wind, brightness, contrast, haze;
    };
    // The order is fixed: "Fine1" must stay second because FindBackgroundSetting falls back to
    // index 1. "Texture" must stay last and is the only row that is not a weather row. The panel's
    // type list is built in this order.
    static const Row kRows[] = {
        {"ClearSky", 10, 0.2f, 0.85f, 0},      {"Fine1", 10, 0.2f, 0.85f, 0},
        {"Fine2", 20, 0.2f, 0.85f, 0},         {"Cloudy1", 20, 0.2f, 0.85f, 0},
        {"Cloudy2", 40, 0.2f, 0.4f, 0},        {"Rain", 40, -0.2f, 0.02f, 100000},
        {"Snow", 5, -0.2f, 0.02f, 100000},     {"Storm", 160, -0.35f, 0.02f, 100000},
        {"Texture", 10, 0.3f, 0.7f, 10000},
    };
    BackgroundSettings table;
    table.reserve(sizeof kRows / sizeof kRows[0]);
    for (const Row& row : kRows) {
        BackgroundSetting setting;
        setting.type = row.type;
        setting.windSpeed = row.wind;
        setting.sunLightBrightness = row.brightness;
        setting.sunLightContrast = row.contrast;
        setting.hazeDepth = row.haze;
        // With no translator the label is the type itself. For example, "Cloudy2" gets the label
        // "Cloudy2".
        setting.label = translate ? translate(row.type) : std::string(row.type);
        table.push_back(std::move(setting));
    }
    return table;
}

BackgroundSetting* FindExactBackgroundSetting(BackgroundSettings& table, const std::string& key) {
    for (BackgroundSetting& setting : table)
        if (setting.type == key) return &setting;
    return nullptr;
}

BackgroundSetting& FindBackgroundSetting(BackgroundSettings& table, const std::string& key) {
    // An exact, case-sensitive match wins. Only an unknown key reaches the fall-back.
    if (BackgroundSetting* found = FindExactBackgroundSetting(table, key)) return *found;
    // The fall-back is the table's second row; a table that short is a programming error.
    if (table.size() < 2) throw std::logic_error("background table without its fall-back row");
    return table[1];
}

const BackgroundSetting& FindBackgroundSetting(const BackgroundSettings& table, const std::string& key) {
    // Forwards to the non-const overload, which only looks rows up and writes nothing. The caller
    // gets a row of the same table.
    return FindBackgroundSetting(const_cast<BackgroundSettings&>(table), key);
}

std::string CurrentWeatherKey(bool backgroundSimulation, const std::string& backgroundSimulationType) {
    // In texture mode the stored weather type is ignored, so the "Texture" row's values are the
    // ones in use.
    return backgroundSimulation ? backgroundSimulationType : std::string(kTextureWeatherKey);
}
