// The settings of a scene that are not geometry (main.cfg): home camera,
// navigation and display choices, fog, background and sky, date, time and
// place, light switching, bounding box and overlays.
#pragma once

#include <cstdint>
#include <string>

#include "BackgroundSetting.h"
#include "CustomOverlay.h"
#include "DateTimeOverlaySettings.h"
#include "SceneConstants.h"
#include "SceneRecords.h"

// Versions of scene.dat from which main.cfg holds more groups.
constexpr std::uint32_t kSceneVersionWithBackgroundSettings = 1004;
constexpr std::uint32_t kSceneVersionWithOverlays = 2001;
// Files up to this version number their seasons without the "no leaves" entries.
constexpr std::uint32_t kLastSceneVersionWithOldSeasons = 2002;

// The seasons, in stored order.
enum Season : int {
    kSeasonNone = 0,
    kSeasonSpring = 1,
    kSeasonSpringNoLeaves = 2,
    kSeasonSummer = 3,
    kSeasonAutumn = 4,
    kSeasonAutumnNoLeaves = 5,
    kSeasonWinter = 6,
    kSeasonWinterNoSnow = 7,
};

// A stored season of an older file as today's season code (2 → 3, 3 → 4,
// 4 → 6, 5 → 7; others unchanged), and the way back for writing such a file.
int RemapOldSeason(int storedSeason);
int SeasonForOldFile(int season);

struct SceneBoundingBox {
    bool empty = true;  // until a main.cfg gives the six values
    Vector3f minimum{-0.5f, -0.5f, -0.5f};
    Vector3f maximum{0.5f, 0.5f, 0.5f};
    bool operator==(const SceneBoundingBox& o) const {
        return empty == o.empty && minimum == o.minimum && maximum == o.maximum;
    }
};

// A camera pose with the navigation values that go with it.
struct CameraSettings {
    Vector3f position;
    Quaternionf orientation;
    float fieldOfView = 1.0471975803375244f;  // vertical, radians (60°)
    int movementSpeed = 0;                    // speed level: x(s+1), or x1/(1-s) below 0
    float eyeHeight = 1.0f;                   // metres above the floor in walk mode
    bool operator==(const CameraSettings& o) const {
        return position == o.position && orientation == o.orientation && fieldOfView == o.fieldOfView &&
               movementSpeed == o.movementSpeed && eyeHeight == o.eyeHeight;
    }
};

// Member initialisers are the values a main.cfg read gives to missing keys;
// MakeDefaultSceneSettings gives the values of a new document.
struct SceneSettings {
    int currentObjectSetIndex = 0;
    std::string currentObjectSetHint;  // kept, not used
    int edgeMode = 2;
    int moveMode = 0;  // 0 fly, 1 walk
    bool fogOn = false;
    float fogDensity = 0.00001f;
    ColourF fogColour{253 / 255.0f, 253 / 255.0f, 253 / 255.0f, 1};  // ARGB 0xFFFDFDFD
    CameraSettings home;     // as stored; the Home command returns to it
    CameraSettings current;  // where the camera is now; set to `home` by reading
    float sunAzimuth = 0;    // radians about the vertical axis
    float sunRotation = 1.0471975803375244f;  // kept, not used
    int reductionLevel = 2;                   // polygon reduction 0 to 4
    bool backgroundSimulation = true;         // false: sky-box texture
    std::string backgroundTexture = "Default";
    std::string backgroundSimulationType = "Default";
    int renderingMode = 1;  // shadow mode: 0 on, 1 on when stopped, 2 (moving), 3 off, 4 head light
    BackgroundSettings backgroundSettings = MakeDefaultBackgroundSettings();
    float timeScale = 1;  // simulated seconds per real second
    bool constantCloudSpeed = true;  // kept, not used
    float observerLatitude = 35.4f;  // degrees, north positive
    float observerLongitude = 139.46f;  // degrees, east positive
    double time = 2455013.5416666665;   // Julian day (UT): 1 July 2009 10:00 at longitude 139.46
    int season = kSeasonNone;
    bool autoLightSwitching = true;
    int scaleType = 0;  // kept, not used
    int lengthDisplayUnit = 2;
    int lengthDisplayPrecision = 2;
    int angleDisplayPrecision = 2;  // kept, not used
    SceneConstants constants = SceneConstants::ReaderDefaults();  // as read; also made process-wide
    SceneBoundingBox bounds;
    DateTimeOverlaySettings dateTimeOverlay;
    CustomOverlays customOverlays;
    int renderingConfig = 0;  // 0 full quality, 1 simple rendering mode
};

struct CalendarDate {
    int year = 2009;
    int month = 7;
    int day = 1;
};

// Today's date on the local clock.
CalendarDate LocalDateToday();

// What a new document takes from the user's application configuration
// (read by ReadApplicationSceneDefaults) and from the clock.
struct ApplicationSceneDefaults {
    float observerLatitude = 35.41f;
    float observerLongitude = 139.41f;
    DateTimeOverlaySettings dateTimeOverlay;
    CalendarDate today = LocalDateToday();
};

// The longitude whose zone places the 10:00 of a new document's time.
constexpr double kDefaultTimeLongitude = 139.41;

// The settings of a new document, before any file is read. The labels of
// the weather types go through the message catalogue (Translate).
SceneSettings MakeDefaultSceneSettings(const ApplicationSceneDefaults& defaults = ApplicationSceneDefaults());
