/*
 * Builds the movement-speed pop-up with the shared slider layout helper, stores the panel, slider
 * and value text it returns, and binds close, scroll and focus-loss events to the overridable
 * handlers.
 */
#include "_MovementSpeedPopUp.h"

#include <wx/intl.h>
#include <wx/slider.h>

#include "BindScrollEvents.h"
#include "SliderPopUpLayout.h"
#include "UiStyle.h"

_MovementSpeedPopUp::_MovementSpeedPopUp(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    const SliderPopUpControls controls = BuildSliderPopUp(this, -19, 19, 0, _("x100"));
    popUpPanel = controls.panel;
    movementSpeedSlider = controls.slider;
    movementSpeedValueText = controls.valueText;

    Bind(wxEVT_CLOSE_WINDOW, &_MovementSpeedPopUp::OnCloseWindow, this);
    BindScrollEvents(movementSpeedSlider, &_MovementSpeedPopUp::OnMovementSpeedScroll, this);
    // Focus events do not propagate to the parent, so focus loss is bound on the slider itself.
    movementSpeedSlider->Bind(wxEVT_KILL_FOCUS, &_MovementSpeedPopUp::OnMovementSpeedSliderKillFocus, this);
}
