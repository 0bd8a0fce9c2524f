// Layout of the movement-speed pop-up: a horizontal slider and its value text.
#pragma once

#include <wx/frame.h>

#include "PopUpStyle.h"

class wxPanel;
class wxSlider;
class wxStaticText;

// Frame-based pop-up with the kPopUpStyle window style and a default size of 181 by 40; its three
// handlers only skip until a derived class overrides them.
class _MovementSpeedPopUp : public wxFrame {
public:
    explicit _MovementSpeedPopUp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(181, 40),
                                 long style = kPopUpStyle);

protected:
    // These three pointers are taken from BuildSliderPopUp's result in the constructor and are
    // nullptr before it runs.
    wxPanel* popUpPanel = nullptr;
    wxSlider* movementSpeedSlider = nullptr;
    wxStaticText* movementSpeedValueText = nullptr;

    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    virtual void OnMovementSpeedScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnMovementSpeedSliderKillFocus(wxFocusEvent& event) { event.Skip(); }
};
