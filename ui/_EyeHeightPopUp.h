// Layout of the eye-height pop-up: a text field that reports Enter and a
// spin button beside it.
#pragma once

#include <wx/frame.h>

#include "PopUpStyle.h"

class wxPanel;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

// A frame, not a dialog; its default size of 136 by 47 is grown in the constructor if the controls
// need more.
class _EyeHeightPopUp : public wxFrame {
public:
    explicit _EyeHeightPopUp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(136, 47),
                             long style = kPopUpStyle);

protected:
    wxPanel* popUpPanel = nullptr;
    wxTextCtrl* eyeHeightText = nullptr;
    // Its range is set to -100000 to 100000 in the constructor, and only its up and down events
    // are bound.
    wxSpinButton* eyeHeightSpin = nullptr;

    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    virtual void OnEyeHeightTextEnter(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEyeHeightTextKillFocus(wxFocusEvent& event) { event.Skip(); }
    // Declared only; the bodies are in the .cpp, where wxSpinEvent is complete.
    virtual void OnEyeHeightSpinUp(wxSpinEvent& event);
    virtual void OnEyeHeightSpinDown(wxSpinEvent& event);
};
