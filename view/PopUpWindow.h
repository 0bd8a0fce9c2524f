// What the four navigation pop-ups share as windows: placement at the mouse
// pointer and a close request that only hides them (they are made once and
// reused for the life of the main frame).
#pragma once

#include <functional>

#include <wx/gdicmn.h>

class wxCloseEvent;
class wxTopLevelWindow;
class wxWindow;

// Moves the pop-up so that its bottom-left corner is at `pointer` (screen
// coordinates), kept inside the work area of the display under the pointer.
void MovePopUpToPointer(wxTopLevelWindow* popUp, const wxPoint& pointer);

// Places the pop-up at the pointer, shows it on top and gives `focus` the
// keyboard focus: the pop-up closes when that control loses it again.
void ShowPopUpAtPointer(wxTopLevelWindow* popUp, const wxPoint& pointer, wxWindow* focus);

// Hides the pop-up instead of destroying it.
void HidePopUpOnClose(wxTopLevelWindow* popUp, wxCloseEvent& event);

// Escape in the pop-up (whichever of its controls has the focus) runs
// `cancel`, which puts back what the pop-up changed since it was shown, and
// hides it without applying anything more.
void BindEscapeToCancel(wxTopLevelWindow* popUp, std::function<void()> cancel);
