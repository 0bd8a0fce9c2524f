// Renders the text of a custom text overlay into a PNG picture, which the
// viewer shows like an image overlay.
#pragma once

#include <string>

struct TextImageStyle {
    std::string fontFile;  // a TrueType/OpenType file
    int pointSize = 18;    // taken as pixels at 96 dpi
    unsigned char colour[4] = {255, 255, 255, 255};
};

// The largest picture side a text is drawn into (a texture the viewer can
// load on any card).
constexpr int kMaximumTextImageSide = 8192;

// Lines are separated by '\n'. Throws PackError when the font cannot be
// loaded, the size is outside 1..1000, the picture would be larger than
// kMaximumTextImageSide on a side (the message names the line count, the
// size and the picture's), or the picture cannot be written.
void RenderTextImage(const std::string& text, const TextImageStyle& style, const std::string& pngPath);

// The first of the usual system fonts that exists, or "" when none does.
std::string FindDefaultFontFile();
