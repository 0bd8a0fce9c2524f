/*
 * Loads a PNG into a bitmap, or gives a fully transparent one when the file is missing or cannot
 * be decoded.
 */
#include "ResourceBitmap.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

wxBitmap LoadResourceBitmap(const wxString& path, const wxSize& fallbackSize) {
    // The PNG handler is registered on the first call; later calls find it and skip this.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (wxFileName::FileExists(path)) {
        wxLogNull quiet;  // a broken file is handled below, not by a message box
        wxImage image;
        if (image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.IsOk())
            return wxBitmap(image);
    }
    // A side of zero or less becomes 16, so wxDefaultSize gives a 16 by 16 blank.
    wxImage blank(fallbackSize.x > 0 ? fallbackSize.x : 16, fallbackSize.y > 0 ? fallbackSize.y : 16);
    blank.InitAlpha();
    // Every pixel's alpha is cleared, so the blank draws as nothing.
    for (int y = 0; y < blank.GetHeight(); ++y)
        for (int x = 0; x < blank.GetWidth(); ++x)
            blank.SetAlpha(x, y, 0);
    return wxBitmap(blank);
}
