// Saving and restoring where a window sits, in the application configuration
// under a key prefix such as "/MainFrame/" or "/Panels/PresetsPanel/".
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxTopLevelWindow;
class wxWindow;

// Reads prefix + "PosX", "PosY", "Width", "Height" (defaults from `defaults`)
// and places the window; see DecidePlacement for the rule.
void RestorePlacement(const wxRect& defaults, const wxString& prefix, const wxSize& minSize,
                      wxWindow* window, bool resizable);

// RestorePlacement (resizable), then maximises when prefix + "Maximized" is true.
void RestoreFramePlacement(const wxRect& defaults, const wxString& prefix, wxTopLevelWindow* frame,
                           const wxSize& minSize);

// Writes the position (and, when resizable, the size) of `normalRect`, the
// window's rectangle as it is when neither maximised nor minimised.
void SavePlacement(const wxRect& normalRect, bool resizable, const wxString& prefix);

// The same with the window's current rectangle.
void SavePlacement(wxWindow* window, bool resizable, const wxString& prefix);

// SavePlacement (resizable) of `normalRect`, then prefix + "Maximized". The
// toolkit does not report a maximised frame's restored rectangle on every
// platform, so the caller keeps it (e.g. from its last size and move events).
void SaveFramePlacement(const wxString& prefix, wxTopLevelWindow* frame, const wxRect& normalRect);
