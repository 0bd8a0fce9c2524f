#pragma once

#include "atmosphere/TgaImage.h"

#include <string>

// The pictures rain, sleet, snow, lightning and rain shafts are drawn with,
// computed from simple models of their look (white, shaped by alpha; the
// engine tints them with the light of the moment).
class PrecipitationTextures {
public:
    // A falling drop's streak seen at a view elevation (degrees) for one of ten
    // drop oscillations: a thin trace whose brightness ripples along its length
    // as the oscillating drop turns its bright side to the eye.
    static Welkin::TgaImage RainStreak(int viewDegrees, int oscillation, int width, int height);
    // The brightness each streak is drawn with (0..1), so that the oscillations
    // of one view angle show the same mean light.
    static double StreakNormalizer(int viewDegrees, int oscillation);
    // A six-armed flake with side branches on a soft core.
    static Welkin::TgaImage Snowflake(int size);
    // A round glow falling off like a Gaussian, for bolts and their flash.
    static Welkin::TgaImage Glow(int size);
    // A curtain of rain: many faint vertical streaks, fading at the sides.
    static Welkin::TgaImage RainShaft(int width, int height);

    // Writes every file under folder: rain/cv*_osc*.TGA, rain/normalized_env_max.txt,
    // sleet/cv0_osc*.TGA, snow/Snowflake.TGA, lightning-glow.tga, virga.tga.
    static bool WriteAll(const std::string& folder);
};
