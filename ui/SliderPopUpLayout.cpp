/*
 * Fills a pop-up frame with one panel holding a horizontal slider and a fixed-width value text,
 * and returns the three controls for the caller to bind and update; the caller formats the value
 * text, here and on later changes.
 */
#include "SliderPopUpLayout.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

SliderPopUpControls BuildSliderPopUp(wxFrame* frame, int minValue, int maxValue, int value,
                                     const wxString& valueText) {
    SliderPopUpControls controls;
    controls.panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // In wxSlider's arguments the initial value comes before the range.
    controls.slider = new wxSlider(controls.panel, wxID_ANY, value, minValue, maxValue, wxDefaultPosition,
                                   wxDefaultSize, wxSL_HORIZONTAL);
    // Proportion 1 gives the slider all the width the value text leaves.
    row->Add(controls.slider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // Wide enough for the longest value ("x1/20", "-7200.0") so the row does not jump.
    controls.valueText = new wxStaticText(controls.panel, wxID_ANY, valueText, wxDefaultPosition,
                                          wxSize(48, -1), wxST_NO_AUTORESIZE);
    row->Add(controls.valueText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    controls.panel->SetSizer(row);
    // The frame gets its own sizer so that the panel fills its whole client area.
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(controls.panel, 1, wxEXPAND);
    frame->SetSizer(frameSizer);
    // Applies both sizers now, before the frame is shown.
    frame->Layout();
    return controls;
}
