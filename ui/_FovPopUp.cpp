/*
 * Builds the field-of-view pop-up through BuildSliderPopUp, passing 1, 150, 60 and the text 120.0.
 * It keeps the returned panel, slider and value text in its fields, then binds close, scroll and
 * slider focus-loss events to virtual handlers.
 */
#include "_FovPopUp.h"

#include <wx/intl.h>
#include <wx/slider.h>

#include "BindScrollEvents.h"
#include "SliderPopUpLayout.h"
#include "UiStyle.h"

_FovPopUp::_FovPopUp(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    const SliderPopUpControls controls = BuildSliderPopUp(this, 1, 150, 60, _("120.0"));
    popUpPanel = controls.panel;
    fovSlider = controls.slider;
    fovValueText = controls.valueText;

    Bind(wxEVT_CLOSE_WINDOW, &_FovPopUp::OnCloseWindow, this);
    BindScrollEvents(fovSlider, &_FovPopUp::OnFovScroll, this);
    fovSlider->Bind(wxEVT_KILL_FOCUS, &_FovPopUp::OnFovSliderKillFocus, this);
}
