/*
 * Window helpers shared by the navigation pop-ups: placement at the pointer, hiding in place of
 * closing, showing with the focus on one control, and Escape bound to a cancel callback.
 */
#include "PopUpWindow.h"

#include <wx/display.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include "PopUpPlacement.h"

void MovePopUpToPointer(wxTopLevelWindow* popUp, const wxPoint& pointer) {
    PixelRect screen;
    const int display = wxDisplay::GetFromPoint(pointer);
    // Pointer on no display: `screen` stays empty, so PlacePopUpAtPointer returns the unclamped
    // position.
    if (display != wxNOT_FOUND) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        screen = PixelRect{area.x, area.y, area.width, area.height};
    }
    const wxSize size = popUp->GetSize();
    const PixelRect placed = PlacePopUpAtPointer(pointer.x, pointer.y, size.x, size.y, screen);
    popUp->Move(placed.x, placed.y);
}

void HidePopUpOnClose(wxTopLevelWindow* popUp, wxCloseEvent& event) {
    popUp->Hide();
    // The veto keeps the window alive for reuse. A close that cannot be vetoed still finds the
    // window hidden.
    if (event.CanVeto()) event.Veto();
}

void ShowPopUpAtPointer(wxTopLevelWindow* popUp, const wxPoint& pointer, wxWindow* focus) {
    MovePopUpToPointer(popUp, pointer);
    popUp->Show();
    popUp->Raise();
    focus->SetFocus();
}

void BindEscapeToCancel(wxTopLevelWindow* popUp, std::function<void()> cancel) {
    popUp->Bind(wxEVT_CHAR_HOOK, [popUp, cancel](wxKeyEvent& event) {
        // Other keys, and Escape while the pop-up is hidden, pass on to the focused control.
        if (event.GetKeyCode() != WXK_ESCAPE || !popUp->IsShown()) {
            event.Skip();
            return;
        }
        cancel();
        popUp->Hide();
    });
}
