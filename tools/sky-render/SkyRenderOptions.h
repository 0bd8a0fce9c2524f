#pragma once

#include <string>
#include <vector>

// What tessarine-sky renders: a moment, a place, a weather and a view.
struct SkyRenderOptions {
    int year = 2006, month = 8, day = 22, hour = 12, minute = 0;
    double second = 0.0;
    double timeZone = 0.0;   // hours east of UTC
    double latitude = 35.0, longitude = 139.0, altitude = 100.0;
    std::string weather = "ClearSky";
    double overcast = -1.0;  // explicit overcast amount 0..1 (negative: the weather's)
    double turbidity = -1.0; // negative: the configuration's
    double azimuth = 180.0;  // view heading, degrees from north through east
    double pitch = 10.0;     // degrees above the horizon
    double fieldOfView = 60.0;  // vertical, degrees
    int width = 640, height = 360;
    std::string output = "sky.png";
    std::string programFolder;   // holds libWelkinOpenGL.so (default: next to the tool, then ./)
    std::string resourceFolder;  // holds Welkin.config (default: <program folder>/res/welkin)
};

// The sky a weather type shows while cloud layers are not drawn: how overcast
// it is and whether the row's haze applies.
struct WeatherLook {
    bool known = false;
    double overcast = 0.0;
    bool haze = false;
};

class SkyRenderArguments {
public:
    // Parses "--key value" pairs; false with a message for anything unknown or
    // out of range. Numbers use the "C" decimal point whatever the locale.
    static bool Parse(const std::vector<std::string>& args, SkyRenderOptions& options, std::string& error);
    static std::string Usage();
    static WeatherLook Weather(const std::string& type);
};
