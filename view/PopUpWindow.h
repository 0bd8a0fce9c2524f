// What the four navigation pop-ups share as windows: placement at the mouse
// pointer and a close request that only hides them (they are made once and
// reused for the life of the main frame).
#pragma once

#include <wx/gdicmn.h>

class wxCloseEvent;
class wxTopLevelWindow;

// Moves the pop-up so that its bottom-left corner is at `pointer` (screen
// coordinates), kept inside the work area of the display under the pointer.
void MovePopUpToPointer(wxTopLevelWindow* popUp, const wxPoint& pointer);

// Hides the pop-up instead of destroying it.
void HidePopUpOnClose(wxTopLevelWindow* popUp, wxCloseEvent& event);
