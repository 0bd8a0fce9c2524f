/*
 * Tests for reading and writing the scene settings file, an INI-style text with [Settings] groups
 * and numbered subgroups. Each MainCfg test writes a file into a temporary directory and reads it
 * with ReadSceneSettings at a given scene version. The read goes into settings that start from a
 * new document's defaults, so the result shows which default wins. Reading also installs the
 * file's constant table globally through SetSceneConstants, which is why the fixture resets those
 * constants around each test. The checks cover missing, unparsable and non-text input, version
 * gates, season renumbering, text escapes, and the writer's round trip per version and under a
 * comma-decimal locale.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <vector>

#include <wx/log.h>

#include "CommaLocale.h"
#include "JulianDay.h"
#include "SceneSettingsFile.h"
#include "TempDirectory.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Binary mode writes the exact bytes, including invalid UTF-8 and byte-order marks, without
// newline translation.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Returns the file's raw bytes so tests can search the writer's text as it is on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A new document's settings with fixed application defaults, as QxData's Reset makes them.
SceneSettings DocumentDefaults() {
    // Fixed date, observer position and overlay fields keep the expected defaults independent of
    // the machine, and the overlay values let tests tell application defaults from reader
    // defaults.
    ApplicationSceneDefaults defaults;
    defaults.today = CalendarDate{2024, 3, 5};
    defaults.observerLatitude = 48.1f;
    defaults.observerLongitude = 11.6f;
    defaults.dateTimeOverlay.showTime = true;
    defaults.dateTimeOverlay.fontFileName = "times.ttf";
    return MakeDefaultSceneSettings(defaults);
}

// A settings record in which every stored field differs from both kinds of default.
SceneSettings Unusual() {
    // Starts from the document defaults and changes every stored field, so a field the writer
    // drops or a reader default that wins shows up as a difference.
    SceneSettings s = DocumentDefaults();
    s.currentObjectSetIndex = 2;
    s.currentObjectSetHint = "Variante Süd = 2";
    s.edgeMode = 1;
    s.moveMode = 1;
    s.fogOn = true;
    s.fogDensity = 0.0123f;
    s.fogColour = ColourF{51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 204 / 255.0f};
    s.home.position = Vector3f{1.5f, -2.25f, 3.1f};
    s.home.orientation = Quaternionf{0.70710678f, 0, 0.70710678f, 0};
    s.home.fieldOfView = 0.8f;
    s.home.movementSpeed = -3;
    s.home.eyeHeight = 1.6f;
    // current is set far from home so the round trip proves it is replaced by home on reading.
    s.current.position = Vector3f{100, 100, 100};  // not stored: reading puts the camera home
    s.sunAzimuth = 0.3f;
    s.sunRotation = 0.9f;
    s.reductionLevel = 4;
    s.backgroundSimulation = false;
    s.backgroundTexture = "Sky Blue";
    s.backgroundSimulationType = "Storm";
    s.renderingMode = 4;
    // One weather row per kind of stored field: wind speed, brightness and contrast.
    FindBackgroundSetting(s.backgroundSettings, "Storm").windSpeed = 99;
    FindBackgroundSetting(s.backgroundSettings, "Fine1").sunLightBrightness = -0.1f;
    FindBackgroundSetting(s.backgroundSettings, "Texture").sunLightContrast = 0.333f;
    s.timeScale = 60;
    s.constantCloudSpeed = false;
    s.observerLatitude = -33.9f;
    s.observerLongitude = 151.2f;
    // A Julian day with a fractional part, which the writer's twelve decimals must carry back
    // exactly.
    s.time = CalendarToJulianDay(2010, 6, 21, 14.5, 151.2);
    s.season = kSeasonAutumn;
    s.autoLightSwitching = false;
    s.scaleType = 1;
    s.lengthDisplayUnit = 3;
    s.lengthDisplayPrecision = 3;
    s.angleDisplayPrecision = 4;
    s.constants = SceneConstants{0.25f, 0.5f, 70, 2.5f, 30000, 123.5f, 7};
    s.bounds.empty = false;
    s.bounds.minimum = Vector3f{-10, -1, -20.5f};
    s.bounds.maximum = Vector3f{10, 5.75f, 20};
    s.dateTimeOverlay.showDate = true;
    s.dateTimeOverlay.showLocation = true;
    s.dateTimeOverlay.position = 2;
    s.dateTimeOverlay.timeFormat = false;
    s.dateTimeOverlay.fontFileName = "zel-ts.ttf";
    s.dateTimeOverlay.colour = ColourBytes{10, 20, 30, 40};
    s.dateTimeOverlay.pointSize = 40;
    CustomOverlay text;
    text.name = "CustomText";
    text.visible = false;
    text.imageFileName = "text 1.png";
    text.position = 0;
    // Leading and trailing spaces, a backslash, quotes, a newline, shell-style and percent-style
    // variables, an equals sign and a non-ASCII letter all have to survive escaping and
    // unescaping.
    text.text = "  Line one \\ \"quoted\"\nLine two $HOME %PATH% = ü  ";
    text.fontFaceName = "DejaVu Sans";
    text.pointSize = 24;
    text.style = 93;
    text.weight = 92;
    text.underlined = true;
    text.colour = ColourBytes{1, 2, 3, 4};
    CustomOverlay image;
    image.name = "CustomImage";
    image.isImage = true;
    image.originalImagePath = "/home/user/Pictures/logo [1].png";
    image.imageFileName = "logo.png";
    image.position = 1;
    // CustomOverlays is keyed by name, so each overlay is stored under its own name.
    s.customOverlays = {{text.name, text}, {image.name, image}};
    s.renderingConfig = 1;
    return s;
}

void ExpectSameCamera(const CameraSettings& a, const CameraSettings& b, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_EQ(a.fieldOfView, b.fieldOfView);
    EXPECT_EQ(a.movementSpeed, b.movementSpeed);
    EXPECT_EQ(a.eyeHeight, b.eyeHeight);
}

// Compares every settings field separately so a failure names the field; needsRebuild is checked
// explicitly in addition to the overlay comparison.
void ExpectSame(const SceneSettings& a, const SceneSettings& b) {
    EXPECT_EQ(a.currentObjectSetIndex, b.currentObjectSetIndex);
    EXPECT_EQ(a.currentObjectSetHint, b.currentObjectSetHint);
    EXPECT_EQ(a.edgeMode, b.edgeMode);
    EXPECT_EQ(a.moveMode, b.moveMode);
    EXPECT_EQ(a.fogOn, b.fogOn);
    EXPECT_EQ(a.fogDensity, b.fogDensity);
    EXPECT_EQ(a.fogColour, b.fogColour);
    ExpectSameCamera(a.home, b.home, "home");
    ExpectSameCamera(a.current, b.current, "current");
    EXPECT_EQ(a.sunAzimuth, b.sunAzimuth);
    EXPECT_EQ(a.sunRotation, b.sunRotation);
    EXPECT_EQ(a.reductionLevel, b.reductionLevel);
    EXPECT_EQ(a.backgroundSimulation, b.backgroundSimulation);
    EXPECT_EQ(a.backgroundTexture, b.backgroundTexture);
    EXPECT_EQ(a.backgroundSimulationType, b.backgroundSimulationType);
    EXPECT_EQ(a.renderingMode, b.renderingMode);
    EXPECT_EQ(a.backgroundSettings, b.backgroundSettings);
    EXPECT_EQ(a.timeScale, b.timeScale);
    EXPECT_EQ(a.constantCloudSpeed, b.constantCloudSpeed);
    EXPECT_EQ(a.observerLatitude, b.observerLatitude);
    EXPECT_EQ(a.observerLongitude, b.observerLongitude);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.season, b.season);
    EXPECT_EQ(a.autoLightSwitching, b.autoLightSwitching);
    EXPECT_EQ(a.scaleType, b.scaleType);
    EXPECT_EQ(a.lengthDisplayUnit, b.lengthDisplayUnit);
    EXPECT_EQ(a.lengthDisplayPrecision, b.lengthDisplayPrecision);
    EXPECT_EQ(a.angleDisplayPrecision, b.angleDisplayPrecision);
    EXPECT_EQ(a.constants, b.constants);
    EXPECT_EQ(a.bounds, b.bounds);
    EXPECT_EQ(a.dateTimeOverlay, b.dateTimeOverlay);
    EXPECT_EQ(a.dateTimeOverlay.needsRebuild, b.dateTimeOverlay.needsRebuild);
    EXPECT_EQ(a.customOverlays, b.customOverlays);
    EXPECT_EQ(a.renderingConfig, b.renderingConfig);
}

class MainCfg : public ::testing::Test {
protected:
    // ReadSceneSettings replaces the global constants, so they are reset to SceneConstants()
    // before and after each test to keep tests independent.
    void SetUp() override { SetSceneConstants(SceneConstants()); }
    void TearDown() override { SetSceneConstants(SceneConstants()); }

    std::string File() const { return temp / kSceneSettingsFileName; }
    void Write(const std::string& text) const { WriteText(File(), text); }
    // Reads at the given version into a fresh copy of the document defaults.
    SceneSettings Read(std::uint32_t version) const {
        SceneSettings s = DocumentDefaults();
        ReadSceneSettings(temp.path(), version, s);
        return s;
    }

    TempDirectory temp;
};
}  // namespace

TEST_F(MainCfg, MissingFileGivesEveryReaderDefault) {
    const SceneSettings s = Read(kCurrentSceneVersion);
    // Only the weather table keeps the document's rows, and the bounds come back not empty even
    // without a file.
    SceneSettings expected;  // member initialisers are the reader defaults
    expected.backgroundSettings = DocumentDefaults().backgroundSettings;
    expected.bounds.empty = false;
    ExpectSame(s, expected);
    EXPECT_EQ(s.time, 2455013.5416666665);
    EXPECT_EQ(s.lengthDisplayPrecision, 2) << "the reader default, not the new document's 1";
    EXPECT_EQ(s.timeScale, 1);
    // Reading also installs the reader's constants globally, replacing the built-in set from
    // SetUp.
    EXPECT_EQ(GetSceneConstants(), SceneConstants::ReaderDefaults());
    EXPECT_EQ(GetSceneConstants().movementSpeedRef, 200);
}

namespace {
// Records what reaches the toolkit's log, which a windowed program shows in a box.
class ToolkitLogRecorder : public wxLog {
public:
    // Installs itself as the active wxWidgets log target and puts the previous target back in the
    // destructor.
    ToolkitLogRecorder() { earlier_ = wxLog::SetActiveTarget(this); }
    ~ToolkitLogRecorder() override { wxLog::SetActiveTarget(earlier_); }
    std::vector<wxString> messages;

protected:
    // Keeps every message at any level, so an empty list shows that nothing was logged at all.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { messages.push_back(message); }

private:
    wxLog* earlier_ = nullptr;
};
}  // namespace

// A main.cfg that is not valid text reads as a file without keys, and the
// toolkit's complaint goes to the caller, never to the toolkit's log.
TEST_F(MainCfg, ContentThatIsNotTextGivesTheReaderDefaultsWithoutAToolkitMessage) {
    // Valid keys come first, then bytes that are not valid text; the whole file is still
    // discarded, so MoveMode, FogOn and CameraFOV take reader defaults.
    Write("[Settings]\nMoveMode=1\nFogOn=1\nCameraFOV=0.5\n\xff\xfe\xc3\x28 broken\n");
    ToolkitLogRecorder toolkit;
    SceneSettings s = DocumentDefaults();
    std::vector<std::string> reported;
    // The optional fourth argument collects the reader's messages for the caller.
    ReadSceneSettings(temp.path(), kCurrentSceneVersion, s, &reported);
    // Flushes buffered log records first, so a delayed message would not escape the check.
    wxLog::FlushActive();
    EXPECT_EQ(toolkit.messages, std::vector<wxString>{});
    EXPECT_FALSE(reported.empty()) << "the reason is handed on for the engine log";
    EXPECT_EQ(s.moveMode, 0);
    EXPECT_FALSE(s.fogOn);
    EXPECT_FLOAT_EQ(s.home.fieldOfView, 1.0471975803375244f);

    // Without a list to take them the messages are dropped, still not shown.
    s = DocumentDefaults();
    ReadSceneSettings(temp.path(), kCurrentSceneVersion, s);
    wxLog::FlushActive();
    EXPECT_EQ(toolkit.messages, std::vector<wxString>{});
}

TEST_F(MainCfg, MissingMovementSpeedRefBecomes200NotTheBuiltIn45) {
    // SetUp leaves the built-in constants in place, with a movement speed reference of 45.
    ASSERT_EQ(GetSceneConstants().movementSpeedRef, 45);
    // A ConstTable group without MovementSpeedRef and EyeHeightStep still gives the reader
    // defaults 200 and 3, not the values in force before the read.
    Write("[Settings/ConstTable]\nHitDepth=12.5\nMinEyeHeight=0.25\n");
    const SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(GetSceneConstants().movementSpeedRef, 200);
    EXPECT_EQ(GetSceneConstants().hitDepth, 12.5f);
    EXPECT_EQ(GetSceneConstants().minEyeHeight, 0.25f);
    EXPECT_EQ(GetSceneConstants().eyeHeightStep, 3) << "reader default, not the built-in 4";
    // The constants read are stored in the returned settings as well.
    EXPECT_EQ(s.constants, GetSceneConstants());
}

TEST_F(MainCfg, ReadsAHandWrittenFile) {
    // A sparse file: every key not listed must take its reader default.
    Write(
        "Version=1\n"
        "[Settings]\n"
        "CurrentObjectSetIndex=1\n"
        "EdgeMode=0\n"
        "FogOn=1\n"
        "FogDensity=1e-05\n"
        "FogColor=-16711936\n"
        "CameraPositionX=1.5\n"
        "CameraOrientationW=0.5\n"
        "CameraFOV=0.75\n"
        "CameraMovementSpeed=-2\n"
        "EyeHeight=1.7\n"
        "BackgroundSimulationType=Rain\n"
        "Time=2455369.062500000000\n"
        "ObserverLongitude=-74\n"
        "RenderingConfig=1\n"
        "[Settings/AllWorldAABB]\n"
        "MinY=-3\n"
        "MaxY=12\n");
    const SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(s.currentObjectSetIndex, 1);
    EXPECT_EQ(s.edgeMode, 0);
    EXPECT_TRUE(s.fogOn);
    EXPECT_EQ(s.fogDensity, 1e-5f);
    // FogColor is a signed 32-bit ARGB value: -16711936 is 0xFF00FF00, alpha 255, red 0, green
    // 255, blue 0, giving red, green, blue, alpha {0, 1, 0, 1}.
    EXPECT_EQ(s.fogColour, (ColourF{0, 1, 0, 1})) << "ARGB 0xFF00FF00";
    EXPECT_EQ(s.home.position, (Vector3f{1.5f, 0, 0}));
    // W is the first component; missing components read as 0.
    EXPECT_EQ(s.home.orientation, (Quaternionf{0.5f, 0, 0, 0}));
    EXPECT_EQ(s.home.fieldOfView, 0.75f);
    EXPECT_EQ(s.home.movementSpeed, -2);
    EXPECT_EQ(s.home.eyeHeight, 1.7f);
    // The current camera is not stored; reading copies home into it.
    ExpectSameCamera(s.current, s.home, "the camera starts at home");
    EXPECT_EQ(s.backgroundSimulationType, "Rain");
    EXPECT_EQ(s.time, 2455369.0625);
    EXPECT_EQ(s.observerLongitude, -74.0f);
    EXPECT_EQ(s.renderingConfig, 1);
    EXPECT_FALSE(s.bounds.empty);
    // Only the Y bounds are given; X and Z keep the reader default of -0.5 to 0.5.
    EXPECT_EQ(s.bounds.minimum, (Vector3f{-0.5f, -3, -0.5f}));
    EXPECT_EQ(s.bounds.maximum, (Vector3f{0.5f, 12, 0.5f}));
    EXPECT_EQ(s.reductionLevel, 2) << "missing keys take reader defaults";
}

TEST_F(MainCfg, UnusableValuesTakeTheDefault) {
    // Each unusable value falls back to the reader default, not to the document default held
    // before the read.
    Write(
        "[Settings]\n"
        "FogDensity=abc\n"
        "EdgeMode=1.5\n"
        "ObserverLatitude=12,5\n"    // a German desktop's decimal comma is no number here
        "ObserverLongitude=nan\n"
        "CameraFOV=1e999\n"
        "FogColor=4278255360\n"      // the unsigned form of 0xFF00FF00 reads the same
        "[Settings/DateTimeOverlay]\n"
        "ColorR=300\n"
        "ColorG=-5\n");
    const SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(s.fogDensity, 0.00001f);
    // 1.5 is not an integer, so EdgeMode keeps the reader default 2.
    EXPECT_EQ(s.edgeMode, 2);
    EXPECT_EQ(s.observerLatitude, 35.4f);
    EXPECT_EQ(s.observerLongitude, 139.46f);
    // 1e999 overflows and is refused rather than read as infinity.
    EXPECT_EQ(s.home.fieldOfView, 1.0471975803375244f);
    // 4278255360 is 0xFF00FF00 written unsigned and gives the same colour as -16711936.
    EXPECT_EQ(s.fogColour, (ColourF{0, 1, 0, 1}));
    // Colour bytes are clamped to 0..255: 300 gives 255 and -5 gives 0.
    EXPECT_EQ(s.dateTimeOverlay.colour.r, 255);
    EXPECT_EQ(s.dateTimeOverlay.colour.g, 0);
}

TEST_F(MainCfg, WeatherEntriesFromVersion1004On) {
    Write(
        "[Settings/BackgroundSettings]\n"
        "Count=3\n"
        "[Settings/BackgroundSettings/0]\n"
        "Type=Storm\n"
        "WindSpeed=12\n"
        "[Settings/BackgroundSettings/1]\n"
        "Type=Hail\n"
        "WindSpeed=1\n"
        "[Settings/BackgroundSettings/2]\n"
        "Type=Texture\n"
        "SunLightBrightness=-0.25\n"
        "SunLightContrast=0.125\n"
        "[Settings/BackgroundSettings/3]\n"
        "Type=Fine1\n"
        "WindSpeed=77\n");
    const BackgroundSettings defaults = DocumentDefaults().backgroundSettings;

    // Below version 1004 the BackgroundSettings group is skipped and the document's rows stay.
    EXPECT_EQ(Read(1003).backgroundSettings, defaults) << "1003 ignores the entries";

    // Count=3 reads entries 0 to 2; Hail matches no row and is ignored, and entry 3 is never read.
    const BackgroundSettings table = Read(1004).backgroundSettings;
    const BackgroundSetting& storm = FindBackgroundSetting(table, "Storm");
    EXPECT_EQ(storm.windSpeed, 12);
    EXPECT_EQ(storm.sunLightBrightness, 0.5f) << "a missing value takes the reader default";
    EXPECT_EQ(storm.sunLightContrast, 0.5f);
    EXPECT_EQ(storm.hazeDepth, 100000) << "haze is never stored";
    const BackgroundSetting& texture = FindBackgroundSetting(table, "Texture");
    // Texture's missing wind speed reads as the reader default 5.
    EXPECT_EQ(texture.windSpeed, 5);
    EXPECT_EQ(texture.sunLightBrightness, -0.25f);
    EXPECT_EQ(texture.sunLightContrast, 0.125f);
    EXPECT_EQ(FindBackgroundSetting(table, "Fine1"), FindBackgroundSetting(defaults, "Fine1"))
        << "entry 3 lies beyond Count";
    EXPECT_EQ(table.size(), defaults.size()) << "an unknown type adds no row";
    for (const char* untouched : {"ClearSky", "Fine2", "Cloudy1", "Cloudy2", "Rain", "Snow"})
        EXPECT_EQ(FindBackgroundSetting(table, untouched), FindBackgroundSetting(defaults, untouched)) << untouched;
}

// Files before 2003 use the older season numbers: 2, 3 and 5 become 3, 4 and 7, 4 and 6 both
// become 6, and 0 and 1 stay; from 2003 the number is taken as stored.
TEST_F(MainCfg, SeasonsOfOlderFilesAreRemapped) {
    struct Case {
        std::uint32_t version;
        int stored, read;
    } cases[] = {
        {2002, 0, 0}, {2002, 1, 1}, {2002, 2, 3}, {2002, 3, 4}, {2002, 4, 6}, {2002, 5, 7}, {2002, 6, 6},
        {1000, 4, 6}, {2003, 4, 4}, {2004, 2, 2}, {2004, 5, 5},
    };
    for (const Case& c : cases) {
        Write("[Settings]\nSeason=" + std::to_string(c.stored) + "\n");
        EXPECT_EQ(Read(c.version).season, c.read) << "version " << c.version << ", stored " << c.stored;
    }
}

TEST_F(MainCfg, CustomOverlaysKeepTheFirstEntryOfAName) {
    // Entries are read in index order and inserted by name, so the second CustomText is dropped;
    // an image overlay reads neither Text nor PointSize.
    Write(
        "[Settings/CustomOverlay]\n"
        "Count=3\n"
        "[Settings/CustomOverlay/0]\n"
        "Name=CustomText\n"
        "Text=first\n"
        "[Settings/CustomOverlay/1]\n"
        "Name=CustomText\n"
        "Text=second\n"
        "[Settings/CustomOverlay/2]\n"
        "Name=CustomImage\n"
        "IsImage=1\n"
        "ImageFileName=logo.png\n"
        "Text=never read for images\n"
        "PointSize=99\n");
    const CustomOverlays overlays = Read(kCurrentSceneVersion).customOverlays;
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays.begin()->first, "CustomImage") << "ordered by name";
    EXPECT_EQ(overlays.at("CustomText").text, "first");
    const CustomOverlay& image = overlays.at("CustomImage");
    EXPECT_EQ(image.imageFileName, "logo.png");
    EXPECT_EQ(image.text, "");
    // With PointSize unread, the image gets the reader defaults: point size 18, visible, position
    // 3.
    EXPECT_EQ(image.pointSize, 18);
    EXPECT_TRUE(image.visible);
    EXPECT_EQ(image.position, 3);
}

TEST_F(MainCfg, CustomOverlayCountLimitsTheEntries) {
    std::string text = "[Settings/CustomOverlay]\nCount=3\n";
    // Five entries are written but Count=3 limits the read to indices 0, 1 and 2.
    for (int i = 0; i < 5; ++i)
        text += "[Settings/CustomOverlay/" + std::to_string(i) + "]\nName=Overlay" + std::to_string(i) + "\n";
    Write(text);
    const CustomOverlays overlays = Read(kCurrentSceneVersion).customOverlays;
    ASSERT_EQ(overlays.size(), 3u);
    EXPECT_EQ(overlays.count("Overlay3") + overlays.count("Overlay4"), 0u);
}

TEST_F(MainCfg, CountBeyondTheEntriesAddsOneEmptyDefaultEntryOnly) {
    // Entries past the last stored one read as identical defaults named "";
    // the first is kept, the rest are duplicates. A huge count must not stall the read.
    Write(
        "[Settings/CustomOverlay]\n"
        "Count=2000000000\n"
        "[Settings/CustomOverlay/0]\n"
        "Name=A\n"
        "[Settings/CustomOverlay/1]\n"
        "Name=B\n"
        "[Settings/BackgroundSettings]\n"
        "Count=2000000000\n");
    const CustomOverlays overlays = Read(kCurrentSceneVersion).customOverlays;
    // A and B plus one overlay named "", while the huge weather count must not stall the read
    // either.
    ASSERT_EQ(overlays.size(), 3u);
    const CustomOverlay& empty = overlays.at("");
    EXPECT_TRUE(empty.visible);
    EXPECT_FALSE(empty.isImage);
    EXPECT_EQ(empty.position, 3);
}

TEST_F(MainCfg, OverlaysFromVersion2001On) {
    Write(
        "[Settings/DateTimeOverlay]\n"
        "ShowDate=1\n"
        "[Settings/CustomOverlay]\n"
        "Count=1\n"
        "[Settings/CustomOverlay/0]\n"
        "Name=CustomText\n");
    // Below 2001 neither overlay group is read: the date/time overlay keeps the application
    // defaults and needsRebuild stays false, as set here, and no custom overlays appear.
    SceneSettings before = DocumentDefaults();
    before.dateTimeOverlay.needsRebuild = false;
    ReadSceneSettings(temp.path(), 2000, before);
    EXPECT_EQ(before.dateTimeOverlay, DocumentDefaults().dateTimeOverlay) << "the application defaults stay";
    EXPECT_FALSE(before.dateTimeOverlay.needsRebuild);
    EXPECT_TRUE(before.customOverlays.empty());

    // From 2001 the date/time overlay is read whole, reader defaults replace the application ones,
    // and it is marked for rebuild.
    const SceneSettings s = Read(2001);
    EXPECT_TRUE(s.dateTimeOverlay.showDate);
    EXPECT_FALSE(s.dateTimeOverlay.showTime) << "the reader default replaces the application default";
    EXPECT_EQ(s.dateTimeOverlay.fontFileName, "mplus-1p-medium.ttf");
    EXPECT_TRUE(s.dateTimeOverlay.needsRebuild);
    EXPECT_EQ(s.customOverlays.size(), 1u);
}

TEST_F(MainCfg, TextsKeepTheirEscapesAndAreNotExpanded) {
    // A leading byte-order mark is skipped, values are taken literally without expanding
    // variables, outer quotes are removed while inner spaces stay, the escapes for newline, tab
    // and backslash in overlay text become those characters, and multibyte UTF-8 is kept.
    Write(
        "\xEF\xBB\xBF[Settings]\n"  // a byte-order mark from another editor
        "BackgroundTexture=$HOME\n"
        "CurrentObjectSetHint=\"  padded  \"\n"
        "[Settings/CustomOverlay]\n"
        "Count=1\n"
        "[Settings/CustomOverlay/0]\n"
        "Name=CustomText\n"
        "Text=line one\\nline two\\ttab \\\\ back\n"
        "FontFaceName=M+ 1p  \xE6\x98\x8E\xE6\x9C\x9D\n");
    const SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(s.backgroundTexture, "$HOME");
    EXPECT_EQ(s.currentObjectSetHint, "  padded  ");
    const CustomOverlay& text = s.customOverlays.at("CustomText");
    EXPECT_EQ(text.text, "line one\nline two\ttab \\ back");
    EXPECT_EQ(text.fontFaceName, "M+ 1p  \xE6\x98\x8E\xE6\x9C\x9D");
}

TEST_F(MainCfg, FileThatIsNotUtf8ReadsAsAFileWithoutKeys) {
    // One byte that is not valid UTF-8 discards the whole file: EdgeMode=0 is lost and reads 2,
    // and the texture reads Default.
    Write("[Settings]\nEdgeMode=0\nBackgroundTexture=K\xF6ln\n");  // Latin-1, not UTF-8
    const SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(s.edgeMode, 2);
    EXPECT_EQ(s.backgroundTexture, "Default");
    EXPECT_FALSE(s.bounds.empty);
}

TEST_F(MainCfg, WrittenSettingsReadBackAtEveryVersion) {
    const SceneSettings written = Unusual();
    // At each version the expected result is what that version can hold: current becomes home, and
    // weather rows and overlays take the document defaults below their introducing versions.
    for (std::uint32_t version : {1000u, 1003u, 1004u, 2000u, 2001u, 2002u, 2003u, 2004u}) {
        SCOPED_TRACE(version);
        WriteSceneSettings(File(), written, version);
        // Cleared so that matching constants after the read prove they came from the file.
        SetSceneConstants(SceneConstants());
        const SceneSettings read = Read(version);

        SceneSettings expected = written;
        expected.current = written.home;
        if (version < kSceneVersionWithBackgroundSettings) expected.backgroundSettings = DocumentDefaults().backgroundSettings;
        if (version < kSceneVersionWithOverlays) {
            expected.dateTimeOverlay = DocumentDefaults().dateTimeOverlay;
            expected.customOverlays.clear();
        }
        ExpectSame(read, expected);
        EXPECT_EQ(GetSceneConstants(), written.constants);

        const std::string text = ReadText(File());
        // Group names appear in the text only from the versions that store them.
        EXPECT_EQ(text.find("BackgroundSettings") != std::string::npos, version >= 1004);
        EXPECT_EQ(text.find("CustomOverlay") != std::string::npos, version >= 2001);
        // Time is written with exactly twelve decimals; the optional carriage return accepts CRLF
        // line ends.
        EXPECT_TRUE(std::regex_search(text, std::regex("\nTime=[0-9]+\\.[0-9]{12}\r?\n"))) << text;
        // The file always starts with a Version=1 line, whatever scene version is written.
        EXPECT_EQ(text.find("Version=1"), 0u);
    }
}

TEST_F(MainCfg, WriterStoresOldSeasonNumbersForOldFiles) {
    // For files before 2003 the writer stores the older season numbers; leafless autumn and spring
    // have none and are stored as plain autumn (3) and spring (1), so they read back changed.
    struct Case {
        int season;
        std::uint32_t version;
        int stored, readBack;
    } cases[] = {
        {kSeasonWinter, 2002, 4, kSeasonWinter},
        {kSeasonSummer, 2002, 2, kSeasonSummer},
        {kSeasonWinterNoSnow, 1004, 5, kSeasonWinterNoSnow},
        {kSeasonAutumnNoLeaves, 2002, 3, kSeasonAutumn},  // older files have no leafless autumn
        {kSeasonSpringNoLeaves, 2002, 1, kSeasonSpring},
        {kSeasonAutumnNoLeaves, 2003, 5, kSeasonAutumnNoLeaves},
    };
    for (const Case& c : cases) {
        SceneSettings s = DocumentDefaults();
        s.season = c.season;
        WriteSceneSettings(File(), s, c.version);
        EXPECT_NE(ReadText(File()).find("Season=" + std::to_string(c.stored) + "\n"), std::string::npos) << c.season;
        EXPECT_EQ(Read(c.version).season, c.readBack) << c.season;
    }
}

TEST_F(MainCfg, WriterReplacesTheFileAndReportsFailure) {
    Write("[Settings]\nJunk=1\nEdgeMode=0\n");
    // Writing replaces the file rather than merging: the unknown Junk key is gone and EdgeMode has
    // the written 2.
    WriteSceneSettings(File(), DocumentDefaults());
    const std::string text = ReadText(File());
    EXPECT_EQ(text.find("Junk"), std::string::npos);
    EXPECT_NE(text.find("EdgeMode=2"), std::string::npos);
    // A path whose directory does not exist makes the writer throw runtime_error.
    EXPECT_THROW(WriteSceneSettings(temp / "missing/dir/main.cfg", DocumentDefaults()), std::runtime_error);
}

TEST_F(MainCfg, CommaLocaleReadsAndWritesTheSameFile) {
    // Under a comma-decimal locale the reader still expects a dot and the writer still writes one;
    // the test is skipped where no such locale exists.
    ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale on this machine";
    Write("[Settings]\nFogDensity=0.25\nObserverLatitude=12,5\nTime=2455369.062500000000\n");
    SceneSettings s = Read(kCurrentSceneVersion);
    EXPECT_EQ(s.fogDensity, 0.25f);
    EXPECT_EQ(s.observerLatitude, 35.4f) << "\"12,5\" is no number in the file, whatever the locale";
    EXPECT_EQ(s.time, 2455369.0625);

    const SceneSettings written = Unusual();
    WriteSceneSettings(File(), written);
    // The writer prints 0.0123 with a dot, not with the locale's comma.
    EXPECT_NE(ReadText(File()).find("FogDensity=0.0123\n"), std::string::npos);
    s = Read(kCurrentSceneVersion);
    SceneSettings expected = written;
    expected.current = written.home;
    ExpectSame(s, expected);
}
