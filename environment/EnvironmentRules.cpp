/*
 * Holds the rules for lights and sky colours that do not depend on the engine. These cover when it
 * is night, which lights a shadow mode shows, and HSB colour conversion. They also give the
 * sun-light colours for a simulated or a computed sun, and where the sun light is placed. Every
 * function is pure arithmetic on its arguments, apart from IsNight's calendar conversion.
 */
#include "EnvironmentRules.h"

#include <algorithm>
#include <cmath>

#include "JulianDay.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

double Clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

// Halves the saturation of a colour, keeping hue and brightness.
EnvColour Desaturate(const EnvColour& c) {
    double h = 0, s = 0, v = 0;
    RgbToHsb(c, h, s, v);
    return HsbToRgb(h, s * 0.5, v);
}
}  // namespace

bool IsNight(bool autoLightSwitching, double julianDay, double longitude) {
    // With automatic switching off, it always counts as night.
    if (!autoLightSwitching) return true;
    const double hour = JulianDayToCalendar(julianDay, longitude).hour;
    // The 1/7200 of an hour, half a second, lifts times such as 5:59:59.9999 into hour 6. Night is
    // then hours 0 to 5 and 18 to 23.
    const int h = static_cast<int>(std::floor(hour + 1.0 / 7200.0));
    return h < 6 || h >= 18;
}

LightSwitching SwitchLights(int shadowMode, bool night, bool fullRendering, int shaderLevel) {
    LightSwitching result;
    switch (shadowMode) {
        case 0:
        case 1:
            result.mainLight = LightVisibility::Show;
            result.headLight = LightVisibility::Hide;
            // Other lights are only set in this mode, and only with full rendering and shader
            // level 300 or above. Otherwise they keep LightSwitching's default.
            if (fullRendering && shaderLevel >= 300)
                result.otherLights = night ? LightVisibility::Show : LightVisibility::Hide;
            result.selfIllumination = true;
            result.selfIlluminationWhite = night;
            break;
        case 2:
        case 4:
            result.mainLight = LightVisibility::Hide;
            result.headLight = LightVisibility::Show;
            result.otherLights = LightVisibility::Hide;
            result.selfIllumination = true;
            break;
        case 3:
            result.mainLight = LightVisibility::Hide;
            result.headLight = LightVisibility::Hide;
            result.otherLights = LightVisibility::Hide;
            result.selfIllumination = true;
            break;
        // An unknown shadow mode returns LightSwitching's defaults unchanged.
        default: break;
    }
    return result;
}

void RgbToHsb(const EnvColour& rgb, double& hue, double& saturation, double& brightness) {
    const double maxValue = std::max({rgb[0], rgb[1], rgb[2]});
    const double minValue = std::min({rgb[0], rgb[1], rgb[2]});
    const double delta = maxValue - minValue;
    brightness = maxValue;
    // Black or grey has no hue, so hue and saturation are 0 and brightness is the largest channel.
    if (maxValue <= 0 || delta <= 0) {
        hue = 0;
        saturation = 0;
        return;
    }
    saturation = delta / maxValue;
    double h;
    if (rgb[0] == maxValue)
        h = (rgb[1] - rgb[2]) / delta;
    else if (rgb[1] == maxValue)
        h = 2 + (rgb[2] - rgb[0]) / delta;
    else
        h = 4 + (rgb[0] - rgb[1]) / delta;
    // The hue is scaled to [0, 1). For example, (1, 0.5, 0) gives (0.5 / 1) / 6, about 0.083, with
    // saturation 1 and brightness 1.
    h /= 6;
    if (h < 0) h += 1;
    hue = h;
}

EnvColour HsbToRgb(double hue, double saturation, double brightness) {
    // The hue wraps, so 1.25 acts as 0.25. Saturation and brightness are clamped to 0..1, so
    // out-of-range arguments still give a colour.
    hue -= std::floor(hue);
    saturation = Clamp01(saturation);
    brightness = Clamp01(brightness);
    if (saturation == 0) return {brightness, brightness, brightness};
    const double sector = hue * 6;
    // The modulo guards a sector of exactly 6 after the wrap.
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const double f = sector - std::floor(sector);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * f);
    const double t = brightness * (1 - saturation * (1 - f));
    switch (i) {
        case 0: return {brightness, t, p};
        case 1: return {q, brightness, p};
        case 2: return {p, brightness, t};
        case 3: return {p, q, brightness};
        case 4: return {t, p, brightness};
        default: return {brightness, p, q};
    }
}

SunLightColours SimulatedSunColours(const EnvColour& light, double sunY, double brightness, double contrast) {
    EnvColour l = light;
    // Below the horizon the sky's light is the twilight or the moon: doubled
    // for the ambient, a tenth of that for the direct light.
    if (sunY < 0)
        for (double& v : l) v *= 2;
    // c1 is the direct-light base. Below the horizon it ends at 0.2 times the original, which is
    // twice the original then a tenth of that.
    EnvColour c1 = l;
    if (sunY < 0)
        for (double& v : c1) v *= 0.1;
    const EnvColour d1 = Desaturate(c1);
    EnvColour d2 = Desaturate(l);
    // Only the ambient base is clamped. The diffuse base may stay above 1.
    for (double& v : d2) v = Clamp01(v);
    SunLightColours result;
    for (int i = 0; i < 3; ++i) {
        result.diffuse[i] = 2 * d1[i] * contrast + brightness;
        result.ambient[i] = (1 - contrast) * d2[i] + brightness;
    }
    return result;
}

SunLightColours ComputedSunColours(double sunY, double brightness, double contrast) {
    // s grows as the sun drops below a height of 0.3 and is 0 above it.
    const double s = std::max(0.3 - sunY, 0.0);
    // HsbToRgb clamps the brightness 100 to 1 and the saturation to 0..1. For example, sunY 0.3
    // gives saturation 0 and white. sunY -0.2 gives hue 5/360 and saturation 1.
    const EnvColour w = HsbToRgb((55 - 100 * s) / 360, 2 * (0.3 - sunY), 100);
    SunLightColours result;
    for (int i = 0; i < 3; ++i) {
        const double k = w[i] * (4 * (contrast - 0.5) + 1) + 4 * (brightness - 0.5);
        result.diffuse[i] = 2 * k * contrast + brightness;
        // The computed sun's ambient does not depend on the sun height. For example, contrast 0.5
        // and brightness 0 give 0.25 per channel.
        result.ambient[i] = (1 - contrast) / 2 + brightness;
    }
    return result;
}

EnvVector RotateAboutVertical(const EnvVector& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns about the Y axis. For example, (0, 0, -1) turned by pi gives (0, 0, 1).
    return {v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c};
}

EnvVector ComputedSunDirection(double azimuthDegrees, double altitudeDegrees, double sunAzimuth) {
    const double h = altitudeDegrees * kPi / 180;
    // (0, 0, -1) turned up about X by the altitude...
    const EnvVector raised{0, std::sin(h), -std::cos(h)};
    // ...then about Y by minus the azimuth and by the sky's turn plus a half turn.
    return RotateAboutVertical(raised, -azimuthDegrees * kPi / 180 + sunAzimuth + kPi);
}

SunLightPlacement PlaceSunLight(const EnvVector& toSun, const EnvVector& boxCentre, float range) {
    const double length = std::sqrt(toSun[0] * toSun[0] + toSun[1] * toSun[1] + toSun[2] * toSun[2]);
    SunLightPlacement placement;
    for (int i = 0; i < 3; ++i) {
        // A zero-length vector puts the light at the box centre rather than dividing by zero.
        const double unit = length > 0 ? toSun[i] / length : 0.0;
        // The direction is the negated input, not normalised. Only the position uses the unit
        // vector, at twice the range from the centre.
        placement.direction[i] = static_cast<float>(-toSun[i]);
        placement.position[i] = static_cast<float>(boxCentre[i] + 2.0 * range * unit);
    }
    return placement;
}

bool SunLightMoved(const SunLightPlacement& placement, const std::array<float, 3>& storedPosition,
                   const std::array<float, 3>& storedDirection) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(placement.position[i]) || !std::isfinite(placement.direction[i])) return false;
    // A light pointing straight down never counts as moved.
    if (placement.direction == std::array<float, 3>{0.0f, -1.0f, 0.0f}) return false;
    // The comparison is exact per component, so any float difference counts as a move.
    return placement.position != storedPosition || placement.direction != storedDirection;
}

double AdvanceSceneTime(double julianDay, double timeScale, double elapsed) {
    if (timeScale == 0) return julianDay;
    // Elapsed seconds become days, scaled. For example, timeScale 60 and 1440 seconds advance the
    // day by 1.
    return julianDay + timeScale * elapsed / 86400.0;
}
