/*
 * Lays out the preset creation dialog: a name row, a check box for recording the sun's position,
 * and an OK/Cancel row. The dialog is fitted and centred, then the check box and both buttons are
 * bound to the overridable handlers.
 */
#include "_PresetCreationDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "UiStyle.h"

_PresetCreationDialog::_PresetCreationDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, _("Preset name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The 200-pixel width sets the field's minimum; proportion 1 lets it take the row's extra
    // width.
    presetNameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    nameRow->Add(presetNameText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 5);
    recordSunCheck = new wxCheckBox(this, wxID_ANY, _("Record the position of the sun"));
    top->Add(recordSunCheck, 0, wxALL, 10);
    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    recordSunCheck->Bind(wxEVT_CHECKBOX, &_PresetCreationDialog::OnRecordSunCheck, this);
    // MakeOkCancelRow set okButton and cancelButton through the pointers passed above, so they can
    // be bound here.
    okButton->Bind(wxEVT_BUTTON, &_PresetCreationDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_PresetCreationDialog::OnCancel, this);
}
