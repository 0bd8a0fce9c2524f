// Pictures of the program folder ("res/...") for toolbars and dialogs.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Loads a PNG relative to the working directory (the program folder). A
// missing or unreadable file gives a blank bitmap of `fallbackSize`, so that a
// damaged installation still shows its windows instead of failing to build them.
wxBitmap LoadResourceBitmap(const wxString& path, const wxSize& fallbackSize);
