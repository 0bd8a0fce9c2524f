/*
 * Draws a custom text overlay once with wxWidgets and saves it as a BGRA picture. A font is built
 * from TextImageFont through StyleOf and WeightOf, and the text is measured in a memory DC. The
 * text is then drawn in the overlay colour on black, in a bitmap of exactly that size.
 * TextImagePixels turns brightness into alpha before SaveBgraImage writes the file.
 */
#include "RenderTextImage.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "BgraImageFile.h"
#include "TextImagePixels.h"

namespace {

wxFontStyle StyleOf(int stored) {
    return stored == 93 ? wxFONTSTYLE_ITALIC : stored == 94 ? wxFONTSTYLE_SLANT : wxFONTSTYLE_NORMAL;
}

int WeightOf(int stored) {
    if (stored == 91) return wxFONTWEIGHT_LIGHT;
    if (stored == 92) return wxFONTWEIGHT_BOLD;
    // A stored weight from 100 to 900 is passed through as a numeric weight.
    if (stored >= 100 && stored <= 900) return stored;
    return wxFONTWEIGHT_NORMAL;
}

}  // namespace

bool RenderTextImage(const wxString& text, const TextImageFont& font, const ColourBytes& colour,
                     const std::string& path) {
    if (text.empty()) return false;
    // A point size of 0 or less falls back to 18.
    wxFontInfo info(font.pointSize > 0 ? font.pointSize : 18);
    info.Family(wxFONTFAMILY_DEFAULT).Style(StyleOf(font.style)).Weight(WeightOf(font.weight)).Underlined(
        font.underlined);
    if (!font.faceName.empty()) info.FaceName(wxString::FromUTF8(font.faceName));
    const wxFont drawFont(info);

    wxMemoryDC measure;
    measure.SetFont(drawFont);
    wxCoord width = 0, height = 0;
    measure.GetMultiLineTextExtent(text, &width, &height);
    // Text that measures no area writes no file.
    if (width < 1 || height < 1) return false;

    wxBitmap bitmap(width, height, 24);
    {
        // The DC lives only in this block, so the bitmap is no longer selected into it when
        // converted below.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(drawFont);
        dc.SetTextForeground(wxColour(static_cast<unsigned char>(colour.r), static_cast<unsigned char>(colour.g),
                                      static_cast<unsigned char>(colour.b)));
        dc.DrawLabel(text, wxRect(0, 0, width, height), wxALIGN_LEFT | wxALIGN_TOP);
    }
    const wxImage drawn = bitmap.ConvertToImage();
    return SaveBgraImage(TextImagePixels(drawn.GetData(), width, height, colour), width, height, path);
}
