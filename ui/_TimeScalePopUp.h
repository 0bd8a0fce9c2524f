// Layout of the time-scale pop-up: a horizontal slider and its value text.
#pragma once

#include <wx/frame.h>

#include "PopUpStyle.h"

class wxPanel;
class wxSlider;
class wxStaticText;

class _TimeScalePopUp : public wxFrame {
public:
    explicit _TimeScalePopUp(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(200, 40),
                             long style = kPopUpStyle);

protected:
    wxPanel* popUpPanel = nullptr;
    wxSlider* timeScaleSlider = nullptr;
    wxStaticText* timeScaleValueText = nullptr;

    virtual void OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
    virtual void OnTimeScaleScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnTimeScaleSliderKillFocus(wxFocusEvent& event) { event.Skip(); }
    // The slider works as a spring-loaded shuttle: pressing and releasing the
    // left button on it are reported separately.
    virtual void OnTimeScaleSliderLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnTimeScaleSliderLeftUp(wxMouseEvent& event) { event.Skip(); }
};
