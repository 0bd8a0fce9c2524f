/*
 * Converts the three-byte drawing into four-byte BGRA pixels whose alpha is each pixel's brightest
 * channel.
 */
#include "TextImagePixels.h"

#include <algorithm>

std::vector<std::uint8_t> TextImagePixels(const std::uint8_t* rgb, int width, int height, const ColourBytes& colour) {
    const std::size_t count = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
    std::vector<std::uint8_t> bgra(count * 4);
    // Colour components outside 0 to 255 are clamped.
    const auto byte = [](int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); };
    for (std::size_t i = 0; i < count; ++i) {
        // An anti-aliased edge pixel of (128, 128, 128) gets alpha 128 with the full overlay
        // colour; black pixels stay fully transparent.
        const std::uint8_t m = std::max({rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]});
        if (m > 0) {
            bgra[i * 4] = byte(colour.b);
            bgra[i * 4 + 1] = byte(colour.g);
            bgra[i * 4 + 2] = byte(colour.r);
        }
        bgra[i * 4 + 3] = m;
    }
    return bgra;
}
