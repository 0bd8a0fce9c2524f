// Every value main.cfg stores, with the defaults the viewer's reader uses
// for a missing key, so that an unset value round-trips to the same result.
#pragma once

#include <string>
#include <vector>

struct WeatherTypeSettings {
    std::string type = "Default";
    double windSpeed = 5;
    double sunLightBrightness = 0.5;
    double sunLightContrast = 0.5;
};

struct DateTimeOverlaySettings {
    bool showDate = false;
    bool showTime = false;
    bool showLocation = false;
    long position = 1;
    bool timeFormat = true;
    std::string fontFileName = "mplus-1p-medium.ttf";
    long colour[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    long pointSize = 25;
};

struct CustomOverlaySettings {
    std::string name;
    bool visible = true;
    bool isImage = false;
    std::string orgImagePath;
    std::string imageFileName;  // inside the package's "overlays" folder
    long position = 3;
    // Text overlays only:
    std::string text;
    std::string fontFaceName;
    long pointSize = 18;
    long style = 0;
    long weight = 90;
    bool underlined = false;
    long colour[4] = {255, 255, 255, 255};
};

struct SceneSettings {
    long currentObjectSetIndex = 0;
    std::string currentObjectSetHint;
    long edgeMode = 2;
    long moveMode = 0;
    bool fogOn = false;
    double fogDensity = 0.00001;
    long fogColor = -131587;  // 0xFFFDFDFD as a signed 32-bit ARGB value
    double cameraPosition[3] = {0, 0, 0};
    double cameraOrientation[4] = {1, 0, 0, 0};  // w, x, y, z
    double cameraFov = 1.0471975803375244;
    long cameraMovementSpeed = 0;
    double sunAzimuth = 0;
    double sunRotation = 1.0471975803375244;
    double eyeHeight = 1;
    long reductionLevel = 2;
    bool backgroundSimulation = true;
    std::string backgroundTexture = "Default";
    std::string backgroundSimulationType = "Default";
    long renderingMode = 1;
    std::vector<WeatherTypeSettings> backgroundSettings;
    double timeScale = 1;
    bool constantCloudSpeed = true;
    double observerLatitude = 35.4;
    double observerLongitude = 139.46;
    double time = 2455013.5416666665;
    long season = 0;
    bool autoLightSwitching = true;
    long scaleType = 0;
    long lengthDisplayUnit = 2;
    long lengthDisplayPrecision = 2;
    long angleDisplayPrecision = 2;
    // The scene-wide constants.
    double minEyeHeight = 0.0001;
    double eyeHeightStep = 3;
    double defaultEyeHeight = 69;
    double hitDepth = 8;
    double cloudHeightRef = 42000;
    double movementSpeedRef = 200;
    double cameraKeyAnimationRef = 40;
    // Scene bounding box; the packer fills it from the geometry unless given.
    double worldMin[3] = {-0.5, -0.5, -0.5};
    double worldMax[3] = {0.5, 0.5, 0.5};
    bool worldBoundsGiven = false;
    DateTimeOverlaySettings dateTimeOverlay;
    std::vector<CustomOverlaySettings> customOverlays;
    long renderingConfig = 0;
};
