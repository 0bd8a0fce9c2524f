#pragma once

#include "atmosphere/TgaImage.h"

#include <cstdint>

// The cloud decks' textures, grey in every channel and tileable: each edge
// continues on the opposite one, so a deck repeats them without seams.
class CloudTextures {
public:
    // Rolling stratus: fractal noise, soft, roughly normally spread round 0.5.
    static Welkin::TgaImage Stratus(int size, std::uint32_t seed);
    // Cirrus: fine fibres stretched along one direction and bent a little.
    static Welkin::TgaImage Cirrus(int size, std::uint32_t seed, double stretch);
    // Cirrocumulus: rows of small round puffs (cellular noise).
    static Welkin::TgaImage CirroCumulus(int size, std::uint32_t seed);

    // Periodic value noise at (x, y) in cells, period `period` cells; 0 ... 1.
    static double PeriodicNoise(double x, double y, int period, std::uint32_t seed);
    // Octaves of it: frequencies double, amplitudes halve; 0 ... 1.
    static double Fractal(double x, double y, int period, int octaves, std::uint32_t seed);
};
