/*
 * Writes SceneSettings as a key-value configuration file through wxFileConfig. Each value goes
 * under a fixed key path, and the background-weather and overlay groups are added only when the
 * scene version is high enough. Reals are formatted through Real with explicit printf formats
 * instead of wxWidgets' own number output. The whole configuration is assembled in memory and
 * saved to the path in one step, and any failure to open, save or close the file becomes a
 * PackError.
 */
#include "SceneSettingsWriter.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include <cstdio>

#include "PackError.h"

namespace {

// Every text value goes through UTF-8 conversion, so non-ASCII names, paths and overlay texts keep
// their characters.
wxString Text(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

// Reals as plain decimal text independent of the user's locale; nine
// significant digits bring every 32-bit float back unchanged.
wxString Real(double value, const char* format = "%.9g") {
    // snprintf truncates rather than overruns, and 64 characters hold both formats used here for
    // the values they receive.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return wxString::FromAscii(buffer);
}

}  // namespace

void SceneSettingsWriter::Write(const SceneSettings& s, std::uint32_t sceneVersion, const std::string& path) {
    // Built in memory from an empty stream, then saved once: no stray
    // global or user configuration is ever read or touched.
    wxStringInputStream empty(wxEmptyString);
    // The configuration is filled from an empty stream, so it starts with no groups or keys.
    wxFileConfig config(empty, wxConvUTF8);
    // Turned off so that a value containing '$', such as an overlay text, is not treated as an
    // environment variable by this configuration.
    config.SetExpandEnvVars(false);
    auto put = [&](const char* key, const wxString& value) { config.Write(wxString::FromAscii(key), value); };
    auto putLong = [&](const char* key, long value) { config.Write(wxString::FromAscii(key), value); };
    // Booleans are stored as the numbers 1 and 0.
    auto putBool = [&](const char* key, bool value) { config.Write(wxString::FromAscii(key), value ? 1L : 0L); };
    auto putReal = [&](const char* key, double value) { put(key, Real(value)); };

    // This is the file layout's own version number, fixed at 1 and independent of sceneVersion.
    putLong("/Version", 1);
    putLong("/Settings/CurrentObjectSetIndex", s.currentObjectSetIndex);
    put("/Settings/CurrentObjectSetHint", Text(s.currentObjectSetHint));
    putLong("/Settings/EdgeMode", s.edgeMode);
    putLong("/Settings/MoveMode", s.moveMode);
    putBool("/Settings/FogOn", s.fogOn);
    putReal("/Settings/FogDensity", s.fogDensity);
    putLong("/Settings/FogColor", s.fogColor);
    putReal("/Settings/CameraPositionX", s.cameraPosition[0]);
    putReal("/Settings/CameraPositionY", s.cameraPosition[1]);
    putReal("/Settings/CameraPositionZ", s.cameraPosition[2]);
    putReal("/Settings/CameraOrientationW", s.cameraOrientation[0]);
    putReal("/Settings/CameraOrientationX", s.cameraOrientation[1]);
    putReal("/Settings/CameraOrientationY", s.cameraOrientation[2]);
    putReal("/Settings/CameraOrientationZ", s.cameraOrientation[3]);
    putReal("/Settings/CameraFOV", s.cameraFov);
    putLong("/Settings/CameraMovementSpeed", s.cameraMovementSpeed);
    putReal("/Settings/SunAzimuth", s.sunAzimuth);
    putReal("/Settings/SunRotation", s.sunRotation);
    putReal("/Settings/EyeHeight", s.eyeHeight);
    putLong("/Settings/ReductionLevel", s.reductionLevel);
    putBool("/Settings/BackgroundSimulation", s.backgroundSimulation);
    put("/Settings/BackgroundTexture", Text(s.backgroundTexture));
    put("/Settings/BackgroundSimulationType", Text(s.backgroundSimulationType));
    putLong("/Settings/RenderingMode", s.renderingMode);
    // Scene versions below 1004 get no background-settings keys. Count comes first and the entries
    // are numbered from 0, so two entries give Count=2 and the keys .../0/Type and .../1/Type.
    if (sceneVersion >= 1004) {
        putLong("/Settings/BackgroundSettings/Count", static_cast<long>(s.backgroundSettings.size()));
        for (std::size_t i = 0; i < s.backgroundSettings.size(); ++i) {
            const WeatherTypeSettings& w = s.backgroundSettings[i];
            const std::string prefix = "/Settings/BackgroundSettings/" + std::to_string(i) + "/";
            put((prefix + "Type").c_str(), Text(w.type));
            putReal((prefix + "WindSpeed").c_str(), w.windSpeed);
            putReal((prefix + "SunLightBrightness").c_str(), w.sunLightBrightness);
            putReal((prefix + "SunLightContrast").c_str(), w.sunLightContrast);
        }
    }
    putReal("/Settings/TimeScale", s.timeScale);
    putBool("/Settings/ConstantCloudSpeed", s.constantCloudSpeed);
    putReal("/Settings/ObserverLatitude", s.observerLatitude);
    putReal("/Settings/ObserverLongitude", s.observerLongitude);
    // A Julian date such as 2455013.5416666665 has seven integer digits, so %.9g would keep only
    // two decimals (0.01 day is 14.4 minutes). With twelve fixed decimals the time of day is
    // preserved.
    put("/Settings/Time", Real(s.time, "%.12f"));
    putLong("/Settings/Season", s.season);
    putBool("/Settings/AutoLightSwitching", s.autoLightSwitching);
    putLong("/Settings/ScaleType", s.scaleType);
    putLong("/Settings/LengthDisplayUnit", s.lengthDisplayUnit);
    putLong("/Settings/LengthDisplayPrecision", s.lengthDisplayPrecision);
    putLong("/Settings/AngleDisplayPrecision", s.angleDisplayPrecision);
    putReal("/Settings/ConstTable/MinEyeHeight", s.minEyeHeight);
    putReal("/Settings/ConstTable/EyeHeightStep", s.eyeHeightStep);
    putReal("/Settings/ConstTable/DefaultEyeHeight", s.defaultEyeHeight);
    putReal("/Settings/ConstTable/HitDepth", s.hitDepth);
    putReal("/Settings/ConstTable/CloudHeightRef", s.cloudHeightRef);
    putReal("/Settings/ConstTable/MovementSpeedRef", s.movementSpeedRef);
    putReal("/Settings/ConstTable/CameraKeyAnimationRef", s.cameraKeyAnimationRef);
    putReal("/Settings/AllWorldAABB/MinX", s.worldMin[0]);
    putReal("/Settings/AllWorldAABB/MinY", s.worldMin[1]);
    putReal("/Settings/AllWorldAABB/MinZ", s.worldMin[2]);
    putReal("/Settings/AllWorldAABB/MaxX", s.worldMax[0]);
    putReal("/Settings/AllWorldAABB/MaxY", s.worldMax[1]);
    putReal("/Settings/AllWorldAABB/MaxZ", s.worldMax[2]);
    // The date-time overlay and the custom overlays are written only for scene version 2001 and
    // above.
    if (sceneVersion >= 2001) {
        const DateTimeOverlaySettings& d = s.dateTimeOverlay;
        putBool("/Settings/DateTimeOverlay/ShowDate", d.showDate);
        putBool("/Settings/DateTimeOverlay/ShowTime", d.showTime);
        putBool("/Settings/DateTimeOverlay/ShowLocation", d.showLocation);
        putLong("/Settings/DateTimeOverlay/Position", d.position);
        putBool("/Settings/DateTimeOverlay/TimeFormat", d.timeFormat);
        put("/Settings/DateTimeOverlay/FontFileName", Text(d.fontFileName));
        putLong("/Settings/DateTimeOverlay/ColorR", d.colour[0]);
        putLong("/Settings/DateTimeOverlay/ColorG", d.colour[1]);
        putLong("/Settings/DateTimeOverlay/ColorB", d.colour[2]);
        putLong("/Settings/DateTimeOverlay/ColorA", d.colour[3]);
        putLong("/Settings/DateTimeOverlay/PointSize", d.pointSize);
        putLong("/Settings/CustomOverlay/Count", static_cast<long>(s.customOverlays.size()));
        for (std::size_t i = 0; i < s.customOverlays.size(); ++i) {
            const CustomOverlaySettings& o = s.customOverlays[i];
            const std::string prefix = "/Settings/CustomOverlay/" + std::to_string(i) + "/";
            // Builds the full key path under this overlay's numbered group.
            auto key = [&](const char* name) { return prefix + name; };
            put(key("Name").c_str(), Text(o.name));
            putBool(key("Visible").c_str(), o.visible);
            putBool(key("IsImage").c_str(), o.isImage);
            put(key("OrgImagePath").c_str(), Text(o.orgImagePath));
            put(key("ImageFileName").c_str(), Text(o.imageFileName));
            putLong(key("Position").c_str(), o.position);
            // Image overlays get only the shared keys. Text, font, style and colour keys are
            // written only for text overlays.
            if (!o.isImage) {
                put(key("Text").c_str(), Text(o.text));
                put(key("FontFaceName").c_str(), Text(o.fontFaceName));
                putLong(key("PointSize").c_str(), o.pointSize);
                putLong(key("Style").c_str(), o.style);
                putLong(key("Weight").c_str(), o.weight);
                putBool(key("Underlined").c_str(), o.underlined);
                putLong(key("ColorR").c_str(), o.colour[0]);
                putLong(key("ColorG").c_str(), o.colour[1]);
                putLong(key("ColorB").c_str(), o.colour[2]);
                putLong(key("ColorA").c_str(), o.colour[3]);
            }
        }
    }
    // Written last and for every scene version.
    putLong("/Settings/RenderingConfig", s.renderingConfig);

    // Close is checked as well as Save, because buffered data that fails to reach the file only
    // shows up when the stream is closed.
    wxFileOutputStream out(Text(path));
    if (!out.IsOk() || !config.Save(out, wxConvUTF8) || !out.Close())
        throw PackError(path + ": cannot write the scene settings");
}
