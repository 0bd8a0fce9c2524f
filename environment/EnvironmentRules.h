// The decisions of the per-frame environment update, free of the engine:
// the night flag, which lights each shadow mode shows, the colours of the sun
// light from a simulated or a computed sun, and where the sun light stands.
#pragma once

#include <array>

using EnvVector = std::array<double, 3>;  // x, y (up), z
using EnvColour = std::array<double, 3>;  // r, g, b

// True when lamps switched by the clock should be on. Without automatic
// switching it is always night. Half a second is added before the hour is
// cut, so 05:59:59.6 is six o'clock (day).
bool IsNight(bool autoLightSwitching, double julianDay, double longitude);

enum class LightVisibility { Keep, Show, Hide };

struct LightSwitching {
    LightVisibility mainLight = LightVisibility::Keep;
    LightVisibility headLight = LightVisibility::Keep;
    LightVisibility otherLights = LightVisibility::Keep;
    bool selfIllumination = false;        // whether the lamp materials are set at all
    bool selfIlluminationWhite = false;   // white when set and true, else black
};

// Shadow modes 0 and 1 light the sun and, at night, the lamps that are on (only
// with full rendering on a card of shader level 300 or more); 2 and 4 the head
// light only; 3 nothing. Other values switch nothing.
LightSwitching SwitchLights(int shadowMode, bool night, bool fullRendering, int shaderLevel);

// Hue in [0, 1), saturation and brightness in [0, 1] of an RGB colour, and
// back; the hue wraps and the other two are clamped as the engine's colour
// type does it.
void RgbToHsb(const EnvColour& rgb, double& hue, double& saturation, double& brightness);
EnvColour HsbToRgb(double hue, double saturation, double brightness);

struct SunLightColours {
    EnvColour diffuse{};  // also the specular colour
    EnvColour ambient{};
};

// From the simulated sky's sun-or-moon colour `light`, the height of the sun
// `sunY` (unit vector, y up) and the current row's brightness b and contrast c.
SunLightColours SimulatedSunColours(const EnvColour& light, double sunY, double brightness, double contrast);

// The program's own daylight model: white while the sun is high, turning
// orange and red as it sinks; `sunY` the height of the unit vector to the sun.
SunLightColours ComputedSunColours(double sunY, double brightness, double contrast);

// The unit vector toward the computed sun in scene axes: altitude and azimuth
// in degrees as ComputeSun gives them, the sky turned by `sunAzimuth` radians.
EnvVector ComputedSunDirection(double azimuthDegrees, double altitudeDegrees, double sunAzimuth);

// Turns `toSun` about the vertical axis by `angle` radians.
EnvVector RotateAboutVertical(const EnvVector& v, double angle);

struct SunLightPlacement {
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
};

// The light shines along -toSun from twice its range away from the centre of
// the world box, on the side of the sun.
SunLightPlacement PlaceSunLight(const EnvVector& toSun, const EnvVector& boxCentre, float range);

// Whether the light must be moved: the placement differs from the stored one
// and its direction is not straight down (a sun at the zenith keeps the last
// direction, which leaves the shadow camera a usable up vector).
bool SunLightMoved(const SunLightPlacement& placement, const std::array<float, 3>& storedPosition,
                   const std::array<float, 3>& storedDirection);

// Scene time after `elapsed` real seconds at `timeScale` scene seconds per
// real second.
double AdvanceSceneTime(double julianDay, double timeScale, double elapsed);
