/*
 * Creates one radio button per label on `parent`, adds each to the sizer in label order and
 * returns them in that order.
 */
#include "RadioGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

std::vector<wxRadioButton*> AddRadioGroup(wxWindow* parent, wxSizer* sizer,
                                          std::initializer_list<wxString> labels) {
    std::vector<wxRadioButton*> buttons;
    for (const wxString& label : labels) {
        // Only the first button carries wxRB_GROUP, which starts a group; the others join it, and
        // an empty label list gives an empty vector.
        const long style = buttons.empty() ? wxRB_GROUP : 0;
        auto* button = new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style);
        sizer->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        buttons.push_back(button);
    }
    return buttons;
}
