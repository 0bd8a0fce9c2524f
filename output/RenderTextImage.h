// The picture of a custom text overlay, drawn once by the toolkit and
// written as a 32-bit image whose alpha is the text's coverage.
#pragma once

#include <string>

#include <wx/string.h>

#include "DateTimeOverlaySettings.h"

struct TextImageFont {
    int pointSize = 18;
    int style = 0;    // as stored: 93 italic, 94 slanted, anything else upright
    int weight = 90;  // as stored: 91 light, 92 bold, 100-900 that weight, anything else normal
    bool underlined = false;
    std::string faceName;  // empty: the default face
};

// Draws the (multi-line) `text` in `font` and `colour` at the top left of a
// picture just large enough for it and saves the picture to `path` in the
// format its extension names, when the image library can write that format
// with 32 bits per pixel. False when nothing was written.
bool RenderTextImage(const wxString& text, const TextImageFont& font, const ColourBytes& colour,
                     const std::string& path);
