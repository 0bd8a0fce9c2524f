// One row of a scene's background table: the light and cloud values of one
// weather type (or of the sky-box mode, row "Texture").
#pragma once

#include <string>
#include <vector>

struct BackgroundSetting {
    std::string type;  // weather key, also the row's key in main.cfg
    float windSpeed = 0;
    float sunLightBrightness = 0;
    float sunLightContrast = 0;
    float hazeDepth = 0;  // metres; never stored, always from the built-in table
    std::string label;    // translated `type`, shown in the type list

    bool operator==(const BackgroundSetting& o) const {
        return type == o.type && windSpeed == o.windSpeed && sunLightBrightness == o.sunLightBrightness &&
               sunLightContrast == o.sunLightContrast && hazeDepth == o.hazeDepth && label == o.label;
    }
    bool operator!=(const BackgroundSetting& o) const { return !(*this == o); }
};

using BackgroundSettings = std::vector<BackgroundSetting>;

// Translates a label key; the environment code sits below the message
// catalogue, so the caller passes the catalogue lookup in (nullptr: the key
// itself is the label).
using LabelTranslator = std::string (*)(const char* key);

// The built-in table, nine rows in a fixed order: the eight weather types of
// the simulated sky, then "Texture".
BackgroundSettings MakeDefaultBackgroundSettings(LabelTranslator translate = nullptr);

// The row whose type equals `key` exactly; the second row ("Fine1") when
// none does. The table must hold at least two rows (the built-in one does).
BackgroundSetting& FindBackgroundSetting(BackgroundSettings& table, const std::string& key);
const BackgroundSetting& FindBackgroundSetting(const BackgroundSettings& table, const std::string& key);

// The row whose type equals `key` exactly, or nullptr (no fall-back).
BackgroundSetting* FindExactBackgroundSetting(BackgroundSettings& table, const std::string& key);

// The key of the row in use: the weather type while the sky is simulated,
// "Texture" while a sky box is shown.
std::string CurrentWeatherKey(bool backgroundSimulation, const std::string& backgroundSimulationType);

extern const char* const kFallbackWeatherKey;  // "Fine1"
extern const char* const kTextureWeatherKey;   // "Texture"
