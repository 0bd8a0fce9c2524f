#pragma once

#include "atmosphere/TgaImage.h"

#include <vector>

// The moon seen from the earth at one elongation: the near side of an albedo
// map (equirectangular, grey, longitude -180 at the left edge) on a sphere,
// lit by the sun from the side the elongation puts it, with the
// Lommel-Seeliger law of a dusty surface (which is why a full moon shows
// no darker limb).
class MoonPhaseRenderer {
public:
    MoonPhaseRenderer(std::vector<unsigned char> albedo, int width, int height);

    // Elongation of the centre of phase image d (1 ... 30): the images split the
    // circle into 30 equal parts, image d covering [d - 1, d) thirtieths.
    static double ElongationOfImage(int d);
    // Albedo (0..1) at a selenographic latitude and longitude, radians, bilinear.
    double Albedo(double latitude, double longitude) const;
    // RGBA image of the given size: grey = albedo x illumination, alpha = disc coverage.
    Welkin::TgaImage Render(double elongation, int size) const;

private:
    std::vector<unsigned char> map;
    int width, height;
};
