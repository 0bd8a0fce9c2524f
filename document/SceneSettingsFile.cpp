/*
 * Reads and writes main.cfg, a wxFileConfig key file, through one templated walk,
 * ExchangeSettings, driven by either SettingsReader or SettingsWriter. Both expose the same typed
 * methods and a kReading constant, which picks read-only or write-only steps at compile time.
 * Reading loads the file bytes without a byte-order mark into a memory stream and captures the
 * toolkit's log while parsing. It then overwrites the passed settings key by key, using fallbacks
 * for missing or bad values, and makes the read constants process-wide. Writing builds a config
 * from nothing, walks the same keys and saves it through a temporary file that is committed only
 * on success.
 */
#include "SceneSettingsFile.h"

#include <OgreLogManager.h>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "CNumberText.h"

const char* const kSceneSettingsFileName = "main.cfg";

namespace {
// Decimals of the stored Julian day: finer than a double resolves for the
// days of the last millennia, so the value reads back unchanged.
constexpr int kTimeDecimals = 12;

// Every key passed in starts with "/", so lookups are absolute whatever path the config is
// currently at.
wxString Key(const std::string& key) { return wxString::FromUTF8(key.c_str()); }

// Uses the buffer length rather than a terminating zero, so the whole converted text is kept.
std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Base 10 only. strtoll skips leading whitespace and trailing spaces or tabs are allowed, but
// anything else fails: "12 " gives 12, while "12x", "3.5", "" and out-of-range values give false.
// On failure, value is left untouched.
bool ParseInteger(const std::string& text, long long& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    value = parsed;
    return true;
}

// Keeps a 64-bit parse inside int; for example 5000000000 becomes INT_MAX.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}


// Reads keys from a wxFileConfig, taking the default for a missing key or
// a value that is no valid number of the field's kind.
class SettingsReader {
public:
    explicit SettingsReader(wxFileConfig& config) : config_(config) {}
    // Tested with if constexpr in the exchange templates to run steps that only make sense when
    // reading.
    static constexpr bool kReading = true;

    // A value that is there but no finite number is a broken file, not a
    // missing key: the log says what stands in for it.
    static void Replaced(const std::string& key, const wxString& text, const std::string& fallback) {
        if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
            logs->logMessage("SceneSettingsFile, " + std::to_string(__LINE__) + ", ReadSceneSettings() -> main.cfg: " +
                             key + " \"" + Utf8(text) + "\" is no number; replaced by " + fallback);
    }

    // A missing key gives the fallback; a key present with an empty value gives an empty string.
    void String(const std::string& key, std::string& value, const char* fallback) {
        wxString text;
        value = config_.Read(Key(key), &text) ? Utf8(text) : std::string(fallback);
    }
    // A missing key and a non-integer value both fall back silently; only Float and Double log a
    // replacement.
    void Int(const std::string& key, int& value, int fallback) {
        long long parsed = 0;
        value = Text(key, parsed) ? ClampToInt(parsed) : fallback;
    }
    // Any non-zero integer reads as true. Text such as "true" is no integer and takes the
    // fallback.
    void Bool(const std::string& key, bool& value, bool fallback) {
        long long parsed = 0;
        value = Text(key, parsed) ? parsed != 0 : fallback;
    }
    void Float(const std::string& key, float& value, float fallback) {
        wxString text;
        if (!config_.Read(Key(key), &text)) {
            value = fallback;
        } else if (!ParseCFloat(Utf8(text), value)) {
            value = fallback;
            Replaced(key, text, FormatCFloat(fallback));
        }
    }
    // The decimals parameter matters only to the writer; it is kept here so both Io types share
    // one signature.
    void Double(const std::string& key, double& value, double fallback, int /*decimals*/) {
        wxString text;
        if (!config_.Read(Key(key), &text)) {
            value = fallback;
        } else if (!ParseCDouble(Utf8(text), value)) {
            value = fallback;
            Replaced(key, text, FormatC("%.17g", fallback));
        }
    }
    // Both spellings of a colour are accepted. The fallback −131587, cast to 32 bits, is
    // 0xFFFDFDFD, which gives r, g and b of 253/255 with alpha 1. Values outside 32 bits are
    // refused rather than wrapped.
    void Argb(const std::string& key, ColourF& value, std::int32_t fallback) {
        long long parsed = 0;
        // Stored signed (−131587) by the original writers; the unsigned form reads the same.
        const bool ok = Text(key, parsed) && parsed >= INT32_MIN && parsed <= UINT32_MAX;
        value = ColourFromArgb(static_cast<std::uint32_t>(ok ? parsed : fallback));
    }
    // Out-of-range channels are pinned: 300 reads as 255 and −1 as 0.
    void Byte(const std::string& key, int& value, int fallback) {
        Int(key, value, fallback);
        value = std::clamp(value, 0, 255);
    }

    // One more than the highest entry number "<group>/<n>" present; entries
    // beyond it hold no key and read as identical defaults.
    int EntryLimit(const std::string& group) {
        // SetPath moves the config, so the old path is restored before returning.
        const wxString oldPath = config_.GetPath();
        config_.SetPath(Key(group));
        long highest = -1;
        wxString name;
        long cookie = 0;
        for (bool more = config_.GetFirstGroup(name, cookie); more; more = config_.GetNextGroup(name, cookie)) {
            long long index = 0;
            const std::string text = Utf8(name);
            // Only plain decimal names count, so "05", "-1" and "" are ignored, while "0" is
            // accepted.
            const bool canonical = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
                                   (text == "0" || text[0] != '0');
            // Keeps highest + 2 within int.
            if (canonical && ParseInteger(text, index) && index < INT_MAX - 2)
                highest = std::max<long>(highest, static_cast<long>(index));
        }
        config_.SetPath(oldPath);
        return static_cast<int>(highest + 2);
    }

private:
    // Returns false for a missing key and a non-integer value alike, so callers cannot tell the
    // two apart.
    bool Text(const std::string& key, long long& value) {
        wxString text;
        return config_.Read(Key(key), &text) && ParseInteger(Utf8(text), value);
    }

    wxFileConfig& config_;
};

// Ignores every fallback and writes each value it is given, so a written file holds all the keys
// its version has.
class SettingsWriter {
public:
    explicit SettingsWriter(wxFileConfig& config) : config_(config) {}
    static constexpr bool kReading = false;

    // Takes the value by non-const reference only to match SettingsReader's signature in the
    // shared walk.
    void String(const std::string& key, std::string& value, const char*) { Put(key, wxString::FromUTF8(value.c_str())); }
    void Int(const std::string& key, int& value, int) { config_.Write(Key(key), static_cast<long>(value)); }
    void Bool(const std::string& key, bool& value, bool) { config_.Write(Key(key), value ? 1L : 0L); }
    void Float(const std::string& key, float& value, float) { Put(key, FormatCFloat(value)); }
    void Double(const std::string& key, double& value, double, int decimals) {
        Put(key, FormatCFixed(value, decimals));
    }
    // Stored as a signed 32-bit number, so 0xFFFDFDFD goes out as −131587.
    void Argb(const std::string& key, ColourF& value, std::int32_t) {
        config_.Write(Key(key), static_cast<long>(static_cast<std::int32_t>(ArgbFromColour(value))));
    }
    // Does not clamp; the int is written as it is.
    void Byte(const std::string& key, int& value, int fallback) { Int(key, value, fallback); }

private:
    void Put(const std::string& key, const std::string& text) { Put(key, wxString::FromUTF8(text.c_str())); }
    void Put(const std::string& key, const wxString& text) { config_.Write(Key(key), text); }

    wxFileConfig& config_;
};

// For example, ("/Settings/CustomOverlay", 2) gives "/Settings/CustomOverlay/2/".
std::string EntryPrefix(const char* group, int index) { return std::string(group) + "/" + std::to_string(index) + "/"; }

template <class Io>
void ExchangeCamera(Io& io, CameraSettings& home) {
    io.Float("/Settings/CameraPositionX", home.position.x, 0);
    io.Float("/Settings/CameraPositionY", home.position.y, 0);
    io.Float("/Settings/CameraPositionZ", home.position.z, 0);
    io.Float("/Settings/CameraOrientationW", home.orientation.w, 1);
    io.Float("/Settings/CameraOrientationX", home.orientation.x, 0);
    io.Float("/Settings/CameraOrientationY", home.orientation.y, 0);
    io.Float("/Settings/CameraOrientationZ", home.orientation.z, 0);
    io.Float("/Settings/CameraFOV", home.fieldOfView, 1.0471975803375244f);
    io.Int("/Settings/CameraMovementSpeed", home.movementSpeed, 0);
}

template <class Io>
void ExchangeBackgroundSettings(Io& io, BackgroundSettings& table) {
    constexpr const char* kGroup = "/Settings/BackgroundSettings";
    // The table size is the count that gets written; when reading, the stored Count replaces it.
    int count = static_cast<int>(table.size());
    io.Int("/Settings/BackgroundSettings/Count", count, 0);
    if constexpr (Io::kReading) {
        // Bounds the loop by the entries actually present, so a huge stored Count does not make it
        // spin over empty keys.
        count = std::min(count, io.EntryLimit(kGroup));
        for (int i = 0; i < count; ++i) {
            const std::string prefix = EntryPrefix(kGroup, i);
            std::string type;
            io.String(prefix + "Type", type, "Default");
            // Entries for weather types this table does not know are skipped.
            BackgroundSetting* row = FindExactBackgroundSetting(table, type);
            // Rows that no entry names keep the values they had before reading.
            if (!row) continue;
            io.Float(prefix + "WindSpeed", row->windSpeed, 5);
            io.Float(prefix + "SunLightBrightness", row->sunLightBrightness, 0.5f);
            io.Float(prefix + "SunLightContrast", row->sunLightContrast, 0.5f);
        }
    } else {
        // Entries are numbered in table order from 0.
        for (int i = 0; i < count; ++i) {
            const std::string prefix = EntryPrefix(kGroup, i);
            BackgroundSetting& row = table[static_cast<std::size_t>(i)];
            io.String(prefix + "Type", row.type, "Default");
            io.Float(prefix + "WindSpeed", row.windSpeed, 5);
            io.Float(prefix + "SunLightBrightness", row.sunLightBrightness, 0.5f);
            io.Float(prefix + "SunLightContrast", row.sunLightContrast, 0.5f);
        }
    }
}

template <class Io>
void ExchangeConstants(Io& io, SceneConstants& c) {
    // Uses the same reader defaults that SceneSettings initialises constants with, so the two
    // cannot differ.
    const SceneConstants d = SceneConstants::ReaderDefaults();
    io.Float("/Settings/ConstTable/MinEyeHeight", c.minEyeHeight, d.minEyeHeight);
    io.Float("/Settings/ConstTable/EyeHeightStep", c.eyeHeightStep, d.eyeHeightStep);
    io.Float("/Settings/ConstTable/DefaultEyeHeight", c.defaultEyeHeight, d.defaultEyeHeight);
    io.Float("/Settings/ConstTable/HitDepth", c.hitDepth, d.hitDepth);
    io.Float("/Settings/ConstTable/CloudHeightRef", c.cloudHeightRef, d.cloudHeightRef);
    io.Float("/Settings/ConstTable/MovementSpeedRef", c.movementSpeedRef, d.movementSpeedRef);
    io.Float("/Settings/ConstTable/CameraKeyAnimationRef", c.cameraKeyAnimationRef, d.cameraKeyAnimationRef);
}

template <class Io>
void ExchangeColour(Io& io, const std::string& prefix, ColourBytes& colour) {
    io.Byte(prefix + "ColorR", colour.r, 255);
    io.Byte(prefix + "ColorG", colour.g, 255);
    io.Byte(prefix + "ColorB", colour.b, 255);
    io.Byte(prefix + "ColorA", colour.a, 255);
}

template <class Io>
void ExchangeDateTimeOverlay(Io& io, DateTimeOverlaySettings& o) {
    const std::string p = "/Settings/DateTimeOverlay/";
    io.Bool(p + "ShowDate", o.showDate, false);
    io.Bool(p + "ShowTime", o.showTime, false);
    io.Bool(p + "ShowLocation", o.showLocation, false);
    io.Int(p + "Position", o.position, 1);
    io.Bool(p + "TimeFormat", o.timeFormat, true);
    io.String(p + "FontFileName", o.fontFileName, kDefaultOverlayFontFile);
    ExchangeColour(io, p, o.colour);
    io.Int(p + "PointSize", o.pointSize, 25);
}

template <class Io>
void ExchangeCustomOverlay(Io& io, const std::string& p, CustomOverlay& o) {
    io.String(p + "Name", o.name, "");
    io.Bool(p + "Visible", o.visible, true);
    io.Bool(p + "IsImage", o.isImage, false);
    io.String(p + "OrgImagePath", o.originalImagePath, "");
    io.String(p + "ImageFileName", o.imageFileName, "");
    io.Int(p + "Position", o.position, 3);
    if (o.isImage) return;  // the text fields belong to text overlays only
    io.String(p + "Text", o.text, "");
    io.String(p + "FontFaceName", o.fontFaceName, "");
    io.Int(p + "PointSize", o.pointSize, 18);
    io.Int(p + "Style", o.style, 0);
    io.Int(p + "Weight", o.weight, 90);
    io.Bool(p + "Underlined", o.underlined, false);
    ExchangeColour(io, p, o.colour);
}

template <class Io>
void ExchangeCustomOverlays(Io& io, CustomOverlays& overlays) {
    constexpr const char* kGroup = "/Settings/CustomOverlay";
    int count = static_cast<int>(overlays.size());
    io.Int("/Settings/CustomOverlay/Count", count, 0);
    if constexpr (Io::kReading) {
        // Cleared so that only the overlays in the file remain; a name may hold at most one
        // overlay.
        overlays.clear();
        count = std::min(count, io.EntryLimit(kGroup));
        for (int i = 0; i < count; ++i) {
            CustomOverlay overlay;
            ExchangeCustomOverlay(io, EntryPrefix(kGroup, i), overlay);
            overlays.emplace(overlay.name, overlay);  // a name already present keeps its first entry
        }
    } else {
        // Numbers follow the map's iteration order. Count was written from the map size, so the
        // entries are numbered 0 to size − 1.
        int i = 0;
        for (auto& [name, overlay] : overlays) {
            CustomOverlay stored = overlay;
            stored.name = name;  // the map key is the name that reads back
            ExchangeCustomOverlay(io, EntryPrefix(kGroup, i++), stored);
        }
    }
}

// Every key in reading order; the reader and the writer share this walk so
// that names, defaults and version conditions cannot drift apart.
template <class Io>
void ExchangeSettings(Io& io, SceneSettings& s, std::uint32_t version) {
    io.Int("/Settings/CurrentObjectSetIndex", s.currentObjectSetIndex, 0);
    io.String("/Settings/CurrentObjectSetHint", s.currentObjectSetHint, "");
    io.Int("/Settings/EdgeMode", s.edgeMode, 2);
    io.Int("/Settings/MoveMode", s.moveMode, 0);
    io.Bool("/Settings/FogOn", s.fogOn, false);
    io.Float("/Settings/FogDensity", s.fogDensity, 0.00001f);
    io.Argb("/Settings/FogColor", s.fogColour, -131587);
    ExchangeCamera(io, s.home);
    io.Float("/Settings/SunAzimuth", s.sunAzimuth, 0);
    io.Float("/Settings/SunRotation", s.sunRotation, 1.0471975803375244f);
    // The eye height lives under /Settings rather than with the camera keys and is read into home
    // after the camera.
    io.Float("/Settings/EyeHeight", s.home.eyeHeight, 1);
    io.Int("/Settings/ReductionLevel", s.reductionLevel, 2);
    io.Bool("/Settings/BackgroundSimulation", s.backgroundSimulation, true);
    io.String("/Settings/BackgroundTexture", s.backgroundTexture, "Default");
    io.String("/Settings/BackgroundSimulationType", s.backgroundSimulationType, "Default");
    io.Int("/Settings/RenderingMode", s.renderingMode, 1);
    // The group exists only from version 1004. Reading an older file leaves the incoming table as
    // it was.
    if (version >= kSceneVersionWithBackgroundSettings) ExchangeBackgroundSettings(io, s.backgroundSettings);
    io.Float("/Settings/TimeScale", s.timeScale, 1);
    io.Bool("/Settings/ConstantCloudSpeed", s.constantCloudSpeed, true);
    io.Float("/Settings/ObserverLatitude", s.observerLatitude, 35.4f);
    io.Float("/Settings/ObserverLongitude", s.observerLongitude, 139.46f);
    // Written with 12 decimals; the reader accepts any double text.
    io.Double("/Settings/Time", s.time, 2455013.5416666665, kTimeDecimals);

    const bool oldSeasons = version <= kLastSceneVersionWithOldSeasons;
    // For example, writing version 2002 with kSeasonAutumnNoLeaves stores 3, and reading that file
    // back gives kSeasonAutumn.
    int season = Io::kReading || !oldSeasons ? s.season : SeasonForOldFile(s.season);
    io.Int("/Settings/Season", season, 0);
    if constexpr (Io::kReading) s.season = oldSeasons ? RemapOldSeason(season) : season;

    io.Bool("/Settings/AutoLightSwitching", s.autoLightSwitching, true);
    // This must follow the EyeHeight key so the current camera starts with the eye height just
    // read.
    if constexpr (Io::kReading) s.current = s.home;  // the camera starts at home

    io.Int("/Settings/ScaleType", s.scaleType, 0);
    io.Int("/Settings/LengthDisplayUnit", s.lengthDisplayUnit, 2);
    io.Int("/Settings/LengthDisplayPrecision", s.lengthDisplayPrecision, 2);
    io.Int("/Settings/AngleDisplayPrecision", s.angleDisplayPrecision, 2);
    ExchangeConstants(io, s.constants);
    io.Float("/Settings/AllWorldAABB/MinX", s.bounds.minimum.x, -0.5f);
    io.Float("/Settings/AllWorldAABB/MinY", s.bounds.minimum.y, -0.5f);
    io.Float("/Settings/AllWorldAABB/MinZ", s.bounds.minimum.z, -0.5f);
    io.Float("/Settings/AllWorldAABB/MaxX", s.bounds.maximum.x, 0.5f);
    io.Float("/Settings/AllWorldAABB/MaxY", s.bounds.maximum.y, 0.5f);
    io.Float("/Settings/AllWorldAABB/MaxZ", s.bounds.maximum.z, 0.5f);
    // After a read the box counts as given; missing keys leave it at ±0.5.
    if constexpr (Io::kReading) s.bounds.empty = false;

    // Overlays exist only from version 2001. Reading an older file neither reads nor clears the
    // incoming overlays.
    if (version >= kSceneVersionWithOverlays) {
        ExchangeDateTimeOverlay(io, s.dateTimeOverlay);
        // Set so the overlay is rebuilt from the values just read.
        if constexpr (Io::kReading) s.dateTimeOverlay.needsRebuild = true;
        ExchangeCustomOverlays(io, s.customOverlays);
    }
    io.Int("/Settings/RenderingConfig", s.renderingConfig, 0);
}

// The file's bytes without a leading UTF-8 byte-order mark (which editors on
// other systems add and which would otherwise spoil the first line).
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, so every key takes its default without an
    // error.
    if (!in) return std::string();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Strips the three bytes of a UTF-8 byte-order mark.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return bytes;
}
}  // namespace

// ARGB packing as the engine does it, but rounding (not truncating) each
// channel, so a written colour reads back as the same colour.
ColourF ColourFromArgb(std::uint32_t argb) {
    // Alpha sits in the top byte: 0xFFFDFDFD gives r, g and b of 253/255 and an alpha of 1.
    return ColourF{((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                   ((argb >> 24) & 0xFF) / 255.0f};
}

std::uint32_t ArgbFromColour(const ColourF& colour) {
    auto channel = [](float value) {
        // Channels outside 0..1 are pinned first, so 1.2 packs as 255.
        const float clamped = std::clamp(value, 0.0f, 1.0f);
        // Rounds to the nearest byte: 253/255 × 255 + 0.5 = 253.5 truncates to 253, so a read
        // colour writes back the same value.
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    };
    return channel(colour.a) << 24 | channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

namespace {
// Takes the toolkit's log messages for as long as it lives and gives the
// earlier log target back afterwards.
class ToolkitLogCapture : public wxLog {
public:
    explicit ToolkitLogCapture(std::vector<std::string>* messages) : messages_(messages) {
        // SetActiveTarget returns the target it replaces; it is kept so the destructor can put it
        // back.
        earlier_ = wxLog::SetActiveTarget(this);
    }
    // Capture lasts exactly as long as this object; the deleted copy operations prevent a second
    // restore of the same target.
    ~ToolkitLogCapture() override { wxLog::SetActiveTarget(earlier_); }
    ToolkitLogCapture(const ToolkitLogCapture&) = delete;
    ToolkitLogCapture& operator=(const ToolkitLogCapture&) = delete;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override {
        // With a null vector the messages are dropped, yet they still stay out of the earlier
        // target.
        if (messages_) messages_->push_back(message.utf8_string());
    }

private:
    std::vector<std::string>* messages_;
    wxLog* earlier_ = nullptr;
};
}  // namespace

void ReadSceneSettings(const std::string& workspacePath, std::uint32_t sceneVersion, SceneSettings& settings,
                       std::vector<std::string>* toolkitMessages) {
    const std::string bytes = ReadFileBytes(workspacePath + "/" + kSceneSettingsFileName);
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // Bad content (not UTF-8, say) makes the toolkit complain through its
    // log; the file then reads as empty and every key takes its default.
    ToolkitLogCapture capture(toolkitMessages);
    wxFileConfig config(stream, wxConvUTF8);
    // Values are scene data, not templates: "$HOME" in a text stays as typed.
    config.SetExpandEnvVars(false);
    SettingsReader reader(config);
    // Fields whose group the version has are overwritten; gated groups an older version lacks keep
    // the values passed in.
    ExchangeSettings(reader, settings, sceneVersion);
    // Publishes the read constants, which MakeDefaultSceneSettings later takes for new documents.
    SetSceneConstants(settings.constants);
}

SceneSettings ReadSceneSettings(const std::string& workspacePath, std::uint32_t sceneVersion) {
    // Starts from new-document values, so the groups an older version lacks keep those values.
    SceneSettings settings = MakeDefaultSceneSettings();
    ReadSceneSettings(workspacePath, sceneVersion, settings);
    return settings;
}

void WriteSceneSettings(const std::string& filePath, const SceneSettings& settings, std::uint32_t sceneVersion) {
    // Starts from an empty stream so the saved file holds only the keys written below.
    wxMemoryInputStream empty("", 0);
    wxFileConfig config(empty, wxConvUTF8);
    config.SetExpandEnvVars(false);
    config.Write("/Version", 1L);
    SceneSettings copy = settings;  // the shared walk takes references
    SettingsWriter writer(config);
    ExchangeSettings(writer, copy, sceneVersion);

    // Write beside the target and rename, so a failed write leaves no half
    // file. The exception carries the failure; the toolkit's own log message
    // would only repeat it (as a dialog in a windowed program).
    wxLogNull quiet;
    // Writes to a temporary file beside the target; without Commit, the temporary file is
    // discarded when the stream is destroyed.
    wxTempFileOutputStream out(wxString::FromUTF8(filePath.c_str()));
    // The steps short-circuit: a stream that failed to open is neither saved nor committed, and
    // any failure throws.
    if (!out.IsOk() || !config.Save(out, wxConvUTF8) || !out.Commit())
        throw std::runtime_error("Cannot write the scene settings file " + filePath);
}
