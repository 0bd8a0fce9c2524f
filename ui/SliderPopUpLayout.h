// The common body of the slider pop-ups: one panel holding a horizontal
// slider and the text that shows its value.
#pragma once

#include <wx/string.h>

class wxFrame;
class wxPanel;
class wxSlider;
class wxStaticText;

struct SliderPopUpControls {
    wxPanel* panel = nullptr;
    wxSlider* slider = nullptr;
    wxStaticText* valueText = nullptr;
};

SliderPopUpControls BuildSliderPopUp(wxFrame* frame, int minValue, int maxValue, int value,
                                     const wxString& valueText);
