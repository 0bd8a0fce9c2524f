/*
 * Restores and saves a window's position, size and maximised flag in the wxConfigBase
 * configuration under a key prefix given by the caller. Restoring reads four keys, with the
 * defaults for missing ones, checks the stored corner against the connected displays and lets
 * DecidePlacement choose between a full resize and a move alone. Saving writes the same keys back,
 * the size only for resizable windows, and frames add the maximised flag.
 */
#include "WindowPlacement.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include "PlacementRule.h"

void RestorePlacement(const wxRect& defaults, const wxString& prefix, const wxSize& minSize,
                      wxWindow* window, bool resizable) {
    wxConfigBase* config = wxConfigBase::Get();
    PixelRect stored;
    stored.x = config->ReadLong(prefix + "PosX", defaults.x);
    stored.y = config->ReadLong(prefix + "PosY", defaults.y);
    stored.width = config->ReadLong(prefix + "Width", defaults.width);
    stored.height = config->ReadLong(prefix + "Height", defaults.height);
    // Only the top-left corner is tested: a window whose corner lies on a display keeps its stored
    // place even when most of it lies beyond the screen.
    const bool onDisplay = wxDisplay::GetFromPoint(wxPoint(stored.x, stored.y)) != wxNOT_FOUND;
    const PixelRect fallback{defaults.x, defaults.y, defaults.width, defaults.height};
    const PlacementDecision decision =
        DecidePlacement(stored, onDisplay, fallback, minSize.x, minSize.y, resizable);
    // SetSize moves and resizes in one call; windows without a resize border keep their natural
    // size and are only moved.
    if (decision.applySize)
        window->SetSize(decision.x, decision.y, decision.width, decision.height);
    else
        window->Move(decision.x, decision.y);
}

void RestoreFramePlacement(const wxRect& defaults, const wxString& prefix, wxTopLevelWindow* frame,
                           const wxSize& minSize) {
    RestorePlacement(defaults, prefix, minSize, frame, true);
    // The normal rectangle is restored first and the maximised state is applied on top of it.
    if (wxConfigBase::Get()->ReadBool(prefix + "Maximized", false))
        frame->Maximize(true);
}

void SavePlacement(const wxRect& normalRect, bool resizable, const wxString& prefix) {
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(prefix + "PosX", normalRect.x);
    config->Write(prefix + "PosY", normalRect.y);
    // A non-resizable window's size is never stored; on restore its Width and Height come from the
    // defaults and are not applied.
    if (resizable) {
        config->Write(prefix + "Width", normalRect.width);
        config->Write(prefix + "Height", normalRect.height);
    }
}

void SavePlacement(wxWindow* window, bool resizable, const wxString& prefix) {
    // GetRect gives the window's current rectangle, maximised or not.
    SavePlacement(window->GetRect(), resizable, prefix);
}

void SaveFramePlacement(const wxString& prefix, wxTopLevelWindow* frame, const wxRect& normalRect) {
    SavePlacement(normalRect, true, prefix);
    // The flag is stored apart from the normal rectangle, so restoring can apply both.
    wxConfigBase::Get()->Write(prefix + "Maximized", frame->IsMaximized());
}
