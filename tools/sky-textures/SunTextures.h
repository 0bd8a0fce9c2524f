#pragma once

#include "atmosphere/TgaImage.h"

// The sun's disc with the limb darkening of the visible photosphere, and the
// radial glow drawn round sun and moon.
class SunTextures {
public:
    // Relative intensity at mu = cos(angle between the line of sight and the
    // surface normal): I(mu) / I(1) = 1 - u (1 - mu), u = 0.6.
    static double LimbDarkening(double mu);
    // White disc filling the image; alpha is the disc's coverage.
    static Welkin::TgaImage Disc(int size);
    // Glow for a quad `glowScale` times the disc's diameter: the disc's light
    // spread with an inverse-square falloff that reaches 0 at the edge.
    static Welkin::TgaImage Glow(int size, double glowScale);
};
