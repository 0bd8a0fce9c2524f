// Season variants of plant textures, made by the packer from the model's own
// texture: a fresh spring green, an autumn recolouring, a bare winter look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SeasonLook {
    Own,     // the texture as it is
    Fresh,   // young leaves: lighter, yellower green
    Autumn,  // leaves turned yellow, orange and red
    Bare,    // winter: leaves gone where the texture can show it (alpha),
             // otherwise withered to a dull brown
};

// "own", "fresh", "autumn", "bare"; anything else is no look.
std::optional<SeasonLook> ParseSeasonLook(const std::string& text);
const char* SeasonLookName(SeasonLook look);

// Changes the leaves of an RGBA image (8 bits a channel, rows top down) to
// the look. Leaves are the pixels where green leads red and blue; pots,
// stems and trunks keep their colours. `hasAlpha`: the material cuts the
// texture out by its alpha, so a bare look may clear leaves.
void ApplySeasonLook(SeasonLook look, std::vector<std::uint8_t>& rgba, int width, int height, bool hasAlpha);

// Decodes a picture (any format the image library reads), applies the look
// and encodes the result as PNG. Throws std::runtime_error when the picture
// cannot be decoded.
std::vector<std::uint8_t> MakeSeasonTexture(const std::vector<std::uint8_t>& picture, SeasonLook look);
