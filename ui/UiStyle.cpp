#include "UiStyle.h"

#include <wx/button.h>
#include <wx/fontenum.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

const char* const kPreferredFace = "Tahoma";

wxFont MakeFont(wxFontWeight weight) {
    // Asking Pango for a face it does not have silently substitutes
    // fontconfig's sans default at the requested size; checking first lets
    // us pick a size that is readable in the substitute.
    static const bool hasPreferredFace = wxFontEnumerator::IsValidFacename(kPreferredFace);
    if (hasPreferredFace)
        return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, kPreferredFace);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(9);
    font.SetWeight(weight);
    return font;
}

}  // namespace

wxFont UiWindowFont() { return MakeFont(wxFONTWEIGHT_NORMAL); }

wxFont UiHeadingFont() { return MakeFont(wxFONTWEIGHT_BOLD); }

void ApplyUiWindowFont(wxWindow* window) { window->SetFont(UiWindowFont()); }

wxStaticText* AddSectionHeading(wxWindow* parent, wxSizer* sizer, const wxString& label) {
    auto* heading = new wxStaticText(parent, wxID_ANY, label);
    heading->SetFont(UiHeadingFont());
    sizer->Add(heading, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* rule = new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    sizer->Add(rule, 0, wxEXPAND | wxALL, 5);
    return heading;
}

wxStaticText* MakeValueLabel(wxWindow* parent, const wxString& label) {
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
}

wxSizer* MakeOkCancelRow(wxWindow* parent, wxButton** okButton, wxButton** cancelButton) {
    // A plain row rather than the toolkit's standard button sizer: that one
    // reorders the buttons to the desktop's convention, while these dialogs
    // keep OK first, as they were designed.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    *okButton = new wxButton(parent, wxID_OK, _("OK"));
    row->Add(*okButton, 0, wxALL, 5);
    *cancelButton = new wxButton(parent, wxID_CANCEL, _("Cancel"));
    row->Add(*cancelButton, 0, wxALL, 5);
    (*okButton)->SetDefault();
    return row;
}
