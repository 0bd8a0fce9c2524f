// The texts of the main frame's status-line fields 1 to 7, from plain
// values, so the frame only puts them into the status bar. Each format goes
// through the message catalogue first.
#pragma once

#include <array>
#include <string>

struct StatusValues {
    float eyeHeight = 1;       // metres
    int lengthUnit = 2;        // 2 mm, 3 cm, 4 m
    int lengthPrecision = 2;   // decimals
    float fieldOfView = 1.0471975803375244f;  // vertical, radians
    int movementSpeed = 0;     // speed level
    double time = 2455013.5416666665;  // Julian day (UT)
    float timeScale = 1;
    float latitude = 35.41f;   // degrees, north positive
    float longitude = 139.41f; // degrees, east positive; also sets the clock's zone
    float framesPerSecond = 0; // last frame rate of the render window
    int triangles = 0;
    int batches = 0;
};

// Fields 1 to 7 at indexes 0 to 6: eye height, field of view, speed, local
// time, time scale, location, frame statistics.
std::array<std::string, 7> FormatStatusFields(const StatusValues& values);

// A speed level as a factor: "x3" for level 2, "x1" for 0, "x1/4" for -3.
std::string FormatSpeedLevel(int level);
