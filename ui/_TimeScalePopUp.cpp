/*
 * Builds the time-scale pop-up frame from the shared slider layout and wires its events to virtual
 * handlers. Scrolls, mouse press and release, focus loss and window close each reach their own
 * handler, which a derived pop-up overrides.
 */
#include "_TimeScalePopUp.h"

#include <wx/intl.h>
#include <wx/slider.h>

#include "BindScrollEvents.h"
#include "SliderPopUpLayout.h"
#include "UiStyle.h"

_TimeScalePopUp::_TimeScalePopUp(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    // The panel, slider and value text returned by the layout are kept as members, since the
    // handlers reach the controls only through them.
    const SliderPopUpControls controls = BuildSliderPopUp(this, 0, 26, 12, _("x100"));
    popUpPanel = controls.panel;
    timeScaleSlider = controls.slider;
    timeScaleValueText = controls.valueText;

    Bind(wxEVT_CLOSE_WINDOW, &_TimeScalePopUp::OnCloseWindow, this);
    // The scroll and mouse binds sit on the slider itself; only the close event is bound on the
    // frame.
    BindScrollEvents(timeScaleSlider, &_TimeScalePopUp::OnTimeScaleScroll, this);
    timeScaleSlider->Bind(wxEVT_KILL_FOCUS, &_TimeScalePopUp::OnTimeScaleSliderKillFocus, this);
    timeScaleSlider->Bind(wxEVT_LEFT_DOWN, &_TimeScalePopUp::OnTimeScaleSliderLeftDown, this);
    timeScaleSlider->Bind(wxEVT_LEFT_UP, &_TimeScalePopUp::OnTimeScaleSliderLeftUp, this);
}
