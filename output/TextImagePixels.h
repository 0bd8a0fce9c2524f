// The picture of a custom text overlay: the text is drawn white-on-black by
// the toolkit, and its brightness becomes the alpha of a single-colour
// picture, so that the text's anti-aliased edges blend over the view.
#pragma once

#include <cstdint>
#include <vector>

#include "DateTimeOverlaySettings.h"

// `rgb` holds `width` x `height` pixels of three bytes, top row first. The
// result has four bytes per pixel in the order blue, green, red, alpha, top
// row first: m = max(r, g, b) of the drawn pixel; where m > 0 the colour
// bytes are the overlay colour's, else 0; alpha is m. The colour's own
// alpha is not used.
std::vector<std::uint8_t> TextImagePixels(const std::uint8_t* rgb, int width, int height, const ColourBytes& colour);
