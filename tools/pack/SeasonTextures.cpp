/*
 * Recolours the leaf pixels of a plant texture for a season and returns the result as PNG bytes.
 * MakeSeasonTexture decodes the picture with FreeImage, copies it into a top-down RGBA buffer,
 * lets ApplySeasonLook change that buffer in place, then copies it back into the same bitmap
 * before encoding. ApplySeasonLook weighs each pixel by Leafiness, moves leaf pixels to hue,
 * saturation and lightness, sets new values for the look and blends the result back by that
 * weight. Patch gives the autumn look a hue that varies across the picture.
 */
#include "SeasonTextures.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

struct Hsl {
    float h = 0, s = 0, l = 0;  // hue in degrees, saturation and lightness 0..1
};

// Channels are in 0..1. Lightness is the mean of the largest and smallest channel, and the hue
// comes from the sector of the leading channel. For pure green (0, 1, 0): l = 0.5, d = 1, s = 1 /
// 1 = 1, and the green branch gives h = 60 * (0 + 2) = 120.
Hsl ToHsl(float r, float g, float b) {
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl c;
    c.l = (high + low) / 2;
    const float d = high - low;
    if (d <= 1e-6f) return c;
    c.s = c.l > 0.5f ? d / (2 - high - low) : d / (high + low);
    // Adding 6 before fmod keeps the red sector's hue in 0..360 when blue exceeds green, so (g -
    // b) / d = -1 gives 300.
    if (high == r) c.h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (high == g) c.h = 60 * ((b - r) / d + 2);
    else c.h = 60 * ((r - g) / d + 4);
    return c;
}

// The inverse of ToHsl. Chroma comes from saturation and lightness, the hue picks one of six
// 60-degree sectors that decides which channels get chroma and x, and m lifts all three to the
// lightness.
void FromHsl(const Hsl& c, float& r, float& g, float& b) {
    const float chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const float hp = std::fmod(c.h / 60 + 6, 6.0f);
    const float x = chroma * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r1 = 0, g1 = 0, b1 = 0;
    if (hp < 1) r1 = chroma, g1 = x;
    else if (hp < 2) r1 = x, g1 = chroma;
    else if (hp < 3) g1 = chroma, b1 = x;
    else if (hp < 4) g1 = x, b1 = chroma;
    else if (hp < 5) r1 = x, b1 = chroma;
    else r1 = chroma, b1 = x;
    const float m = c.l - chroma / 2;
    r = r1 + m, g = g1 + m, b = b1 + m;
}

// Clamps to 0..1 before scaling and rounds to nearest, so 0.5 gives lround(127.5) = 128 and
// overshooting HSL results saturate instead of wrapping.
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// How much of a leaf a colour is: 0 for grey, brown or blue, up to 1 where
// green clearly leads.
float Leafiness(float r, float g, float b) {
    // Green's lead over the stronger of red and blue reaches full weight at 0.08. For (0.30, 0.34,
    // 0.20) the lead is 0.04, which gives 0.5; a pixel where green does not lead gets 0.
    const float lead = g - std::max(r, b);
    return std::clamp(lead / 0.08f, 0.0f, 1.0f);
}

// A smooth pattern over the picture, 0..1, so that autumn leaves turn in
// patches rather than all alike.
float Patch(int x, int y) {
    // Each sine term adds at most ±0.25 around 0.5, so the result stays within 0..1.
    const float u = float(x) * 0.11f, v = float(y) * 0.13f;
    return 0.5f + 0.25f * std::sin(u + 1.7f * std::sin(v * 0.7f)) + 0.25f * std::sin(v * 1.3f - 0.6f * u);
}

}  // namespace

// The match is exact and case-sensitive; any other text, "" included, gives no value.
std::optional<SeasonLook> ParseSeasonLook(const std::string& text) {
    if (text == "own") return SeasonLook::Own;
    if (text == "fresh") return SeasonLook::Fresh;
    if (text == "autumn") return SeasonLook::Autumn;
    if (text == "bare") return SeasonLook::Bare;
    return std::nullopt;
}

const char* SeasonLookName(SeasonLook look) {
    switch (look) {
    case SeasonLook::Fresh: return "fresh";
    case SeasonLook::Autumn: return "autumn";
    case SeasonLook::Bare: return "bare";
    default: return "own";
    }
}

void ApplySeasonLook(SeasonLook look, std::vector<std::uint8_t>& rgba, int width, int height, bool hasAlpha) {
    // Non-positive sizes have no pixels to work on.
    if (look == SeasonLook::Own || width <= 0 || height <= 0) return;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // A buffer shorter than width × height × 4 bytes is left untouched rather than read past its
    // end.
    if (rgba.size() < count * 4) return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = &rgba[i * 4];
        float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
        const float leaf = Leafiness(r, g, b);
        if (leaf <= 0) continue;
        Hsl c = ToHsl(r, g, b);
        const int x = int(i % std::size_t(width)), y = int(i / std::size_t(width));
        switch (look) {
        case SeasonLook::Fresh:
            // Every leaf gets one yellow-green hue. Lightness is capped at 0.85 so that leaves do
            // not turn white.
            c.h = 88;
            c.s = std::min(1.0f, c.s * 1.25f + 0.15f);
            c.l = std::min(0.85f, c.l * 1.2f + 0.1f);
            break;
        case SeasonLook::Autumn:
            // Patch 0 gives hue 8 (red) and Patch 1 gives 50, so neighbouring patches differ.
            c.h = 8 + 42 * Patch(x, y);  // red to golden yellow
            c.s = std::min(1.0f, c.s * 1.1f + 0.3f);
            c.l = std::clamp(c.l * 1.05f + 0.05f, 0.15f, 0.7f);
            break;
        case SeasonLook::Bare:
            if (hasAlpha) {
                // Leaves fall; the darkest tenth stays as twigs.
                if (c.l > 0.18f) {
                    // Alpha shrinks by the leaf weight: a clear leaf (weight 1) becomes fully
                    // transparent, and an edge with weight 0.5 keeps half its alpha. The colour is
                    // kept because continue skips the blend.
                    p[3] = std::uint8_t(float(p[3]) * (1 - leaf));
                    continue;
                }
                c = {25, 0.3f, 0.22f};
            } else {
                // Without alpha nothing can vanish, so leaves keep their shading in a dull brown,
                // with lightness held within 0.12..0.5.
                c.h = 32;
                c.s = 0.25f;
                c.l = std::clamp(c.l * 0.9f, 0.12f, 0.5f);
            }
            break;
        default: break;
        }
        float nr, ng, nb;
        FromHsl(c, nr, ng, nb);
        // Mixed by how clearly the pixel is a leaf, so edges blend.
        p[0] = ToByte(r + (nr - r) * leaf);
        p[1] = ToByte(g + (ng - g) * leaf);
        p[2] = ToByte(b + (nb - b) * leaf);
    }
}

std::vector<std::uint8_t> MakeSeasonTexture(const std::vector<std::uint8_t>& picture, SeasonLook look) {
    FIMEMORY* input = FreeImage_OpenMemory(const_cast<BYTE*>(picture.data()), DWORD(picture.size()));
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(input, 0);
    // Only formats detected from the content that the library can read are loaded; anything else
    // ends in the decoding error.
    FIBITMAP* loaded = format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format)
                           ? FreeImage_LoadFromMemory(format, input, 0)
                           : nullptr;
    // The memory stream is closed before the result is checked, so it is released on the error
    // path too.
    FreeImage_CloseMemory(input);
    if (!loaded) throw std::runtime_error("the texture cannot be decoded");
    // Alpha is judged before the conversion, because the 32-bit copy always has four channels.
    const bool hasAlpha = FreeImage_IsTransparent(loaded) || FreeImage_GetBPP(loaded) == 32;
    FIBITMAP* bitmap = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!bitmap) throw std::runtime_error("the texture cannot be converted");
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    // FreeImage keeps rows bottom up, each pixel as B, G, R, A in memory.
    for (int y = 0; y < height; ++y) {
        // Row y of the buffer comes from scanline height - 1 - y, because the bitmap stores the
        // bottom row first.
        const BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = row[x * 4 + FI_RGBA_RED];
            p[1] = row[x * 4 + FI_RGBA_GREEN];
            p[2] = row[x * 4 + FI_RGBA_BLUE];
            p[3] = hasAlpha ? row[x * 4 + FI_RGBA_ALPHA] : 255;
        }
    }
    ApplySeasonLook(look, rgba, width, height, hasAlpha);
    // The changed pixels, alpha included, go back into the same bitmap, so the PNG carries the
    // bare look's cleared leaves.
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            row[x * 4 + FI_RGBA_RED] = p[0];
            row[x * 4 + FI_RGBA_GREEN] = p[1];
            row[x * 4 + FI_RGBA_BLUE] = p[2];
            row[x * 4 + FI_RGBA_ALPHA] = p[3];
        }
    }
    FIMEMORY* output = FreeImage_OpenMemory();
    const bool saved = FreeImage_SaveToMemory(FIF_PNG, bitmap, output, PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    BYTE* data = nullptr;
    DWORD size = 0;
    std::vector<std::uint8_t> png;
    // A failed save or acquire leaves png empty, which the next line turns into an error.
    if (saved && FreeImage_AcquireMemory(output, &data, &size)) png.assign(data, data + size);
    FreeImage_CloseMemory(output);
    if (png.empty()) throw std::runtime_error("the season texture cannot be written");
    return png;
}
