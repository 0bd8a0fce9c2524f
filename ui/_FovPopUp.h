// Layout of the field-of-view pop-up: a horizontal slider and its value text.
#pragma once

#include <wx/frame.h>

#include "PopUpStyle.h"

class wxPanel;
class wxSlider;
class wxStaticText;

// A frame of default size 181 by 40 whose panel, slider and value text all come from the shared
// slider pop-up builder.
class _FovPopUp : public wxFrame {
public:
    explicit _FovPopUp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(181, 40),
                       long style = kPopUpStyle);

protected:
    wxPanel* popUpPanel = nullptr;
    wxSlider* fovSlider = nullptr;
    wxStaticText* fovValueText = nullptr;

    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    virtual void OnFovScroll(wxScrollEvent& event) { event.Skip(); }
    // Bound on the slider itself, so it fires when the slider loses focus, not the frame.
    virtual void OnFovSliderKillFocus(wxFocusEvent& event) { event.Skip(); }
};
