/*
 * Reads the user's defaults for new documents from a wxConfigBase: the observer latitude and
 * longitude, and the date/time overlay settings. It also writes the overlay settings back under
 * the same keys. Each overlay key is the overlay group path followed by a key name, so reader and
 * writer must use the same names for values to round-trip. A missing key falls back to a built-in
 * value.
 */
#include "SceneDefaultsConfig.h"

#include <wx/config.h>

#include <algorithm>
#include <climits>

const char* const kObserverLatitudeKey = "/RenderingSettings/ObserverLatitude";
const char* const kObserverLongitudeKey = "/RenderingSettings/ObserverLongitude";
const char* const kDateTimeOverlayDefaultsGroup = "/Settings/Defaults/DateTimeOverlay/DateTimeOverlay/";

namespace {
// Joins the group path and a key name, e.g. "ShowDate" gives
// "/Settings/Defaults/DateTimeOverlay/DateTimeOverlay/ShowDate".
wxString Key(const char* name) { return wxString(kDateTimeOverlayDefaultsGroup) + name; }

// The value is read as a long; the clamp keeps a stored value outside int's range from wrapping
// when narrowed on platforms where long is wider.
int ReadInt(wxConfigBase& config, const char* name, int fallback) {
    long value = fallback;
    config.Read(Key(name), &value, static_cast<long>(fallback));
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool ReadBool(wxConfigBase& config, const char* name, bool fallback) {
    bool value = fallback;
    config.Read(Key(name), &value, fallback);
    return value;
}

// Colour channels default to 255 and are pinned to 0..255, so a stored 300 reads as 255 and -4 as
// 0.
int ReadByte(wxConfigBase& config, const char* name) { return std::clamp(ReadInt(config, name, 255), 0, 255); }
}  // namespace

ApplicationSceneDefaults ReadApplicationSceneDefaults(wxConfigBase& config) {
    ApplicationSceneDefaults defaults;
    // Read as doubles through the config and then narrowed, because the defaults hold floats.
    double latitude = defaults.observerLatitude, longitude = defaults.observerLongitude;
    config.Read(kObserverLatitudeKey, &latitude, latitude);
    config.Read(kObserverLongitudeKey, &longitude, longitude);
    defaults.observerLatitude = static_cast<float>(latitude);
    defaults.observerLongitude = static_cast<float>(longitude);

    DateTimeOverlaySettings& o = defaults.dateTimeOverlay;
    o.showDate = ReadBool(config, "ShowDate", false);
    o.showTime = ReadBool(config, "ShowTime", false);
    o.showLocation = ReadBool(config, "ShowLocation", false);
    o.position = ReadInt(config, "Position", 1);
    o.timeFormat = ReadBool(config, "TimeFormat", true);
    // A font name is a file name, not a template: read it without expanding
    // environment variables, whatever the configuration object does otherwise.
    const bool expanding = config.IsExpandingEnvVars();
    config.SetExpandEnvVars(false);
    wxString font;
    config.Read(Key("FontFileName"), &font, wxString(kDefaultOverlayFontFile));
    // Restores the caller's expansion mode so later reads through the same object behave as
    // before.
    config.SetExpandEnvVars(expanding);
    o.fontFileName = font.utf8_string();
    o.colour.r = ReadByte(config, "ColorR");
    o.colour.g = ReadByte(config, "ColorG");
    o.colour.b = ReadByte(config, "ColorB");
    o.colour.a = ReadByte(config, "ColorA");
    o.pointSize = ReadInt(config, "PointSize", 25);
    o.needsRebuild = true;
    return defaults;
}

void WriteDateTimeOverlayDefaults(wxConfigBase& config, const DateTimeOverlaySettings& o) {
    config.Write(Key("ShowDate"), o.showDate);
    config.Write(Key("ShowTime"), o.showTime);
    config.Write(Key("ShowLocation"), o.showLocation);
    // Integers are written as long, the same type ReadInt reads them back as.
    config.Write(Key("Position"), static_cast<long>(o.position));
    config.Write(Key("TimeFormat"), o.timeFormat);
    config.Write(Key("FontFileName"), wxString::FromUTF8(o.fontFileName.c_str()));
    config.Write(Key("ColorR"), static_cast<long>(o.colour.r));
    config.Write(Key("ColorG"), static_cast<long>(o.colour.g));
    config.Write(Key("ColorB"), static_cast<long>(o.colour.b));
    config.Write(Key("ColorA"), static_cast<long>(o.colour.a));
    config.Write(Key("PointSize"), static_cast<long>(o.pointSize));
}
