/*
 * Lays out the system settings dialog in three headed sections (antialias mode, preset transition
 * timings and light switching) above an OK/Cancel row. After fitting and centring, the choice,
 * both check boxes and both buttons are bound to overridable handlers; the two time fields get no
 * Bind.
 */
#include "_SystemSettingsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "UiStyle.h"

_SystemSettingsDialog::_SystemSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    AddSectionHeading(this, top, _("Antialias"));
    auto* antialiasRow = new wxBoxSizer(wxHORIZONTAL);
    antialiasRow->Add(MakeValueLabel(this, _("Mode:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Created with no entries, and this layout adds none, so the choice stays empty until other
    // code fills it.
    antialiasChoice = new wxChoice(this, wxID_ANY);
    antialiasRow->Add(antialiasChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(antialiasRow, 0, wxEXPAND | wxLEFT, 10);

    AddSectionHeading(this, top, _("Preset"));
    viewPresetTransitionCheck = new wxCheckBox(this, wxID_ANY, _("Enable View Preset transitions"));
    top->Add(viewPresetTransitionCheck, 0, wxALL | wxLEFT, 10);
    // Three columns, so each row holds a right-aligned label, its text field and the word
    // "seconds"; the six Adds below make two rows.
    auto* times = new wxFlexGridSizer(3, 0, 0);
    times->Add(MakeValueLabel(this, _("View Preset Transition:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    viewPresetTransitionTimeText = new wxTextCtrl(this, wxID_ANY);
    times->Add(viewPresetTransitionTimeText, 0, wxALL, 5);
    times->Add(new wxStaticText(this, wxID_ANY, _("seconds")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    times->Add(MakeValueLabel(this, _("KeyFrames Preset Margin:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    keyFramesPresetMarginTimeText = new wxTextCtrl(this, wxID_ANY);
    times->Add(keyFramesPresetMarginTimeText, 0, wxALL, 5);
    times->Add(new wxStaticText(this, wxID_ANY, _("seconds")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The left margin of 10 matches the antialias row, so the grid lines up under its section
    // heading.
    top->Add(times, 0, wxLEFT, 10);

    AddSectionHeading(this, top, _("Lighting"));
    autoLightSwitchingCheck = new wxCheckBox(this, wxID_ANY, _("Auto Light Switching"));
    top->Add(autoLightSwitchingCheck, 0, wxALL, 10);

    // MakeOkCancelRow sets okButton and cancelButton through the pointers passed, and the Binds
    // below rely on that.
    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    antialiasChoice->Bind(wxEVT_CHOICE, &_SystemSettingsDialog::OnAntialiasChoice, this);
    viewPresetTransitionCheck->Bind(wxEVT_CHECKBOX, &_SystemSettingsDialog::OnViewPresetTransitionCheck, this);
    autoLightSwitchingCheck->Bind(wxEVT_CHECKBOX, &_SystemSettingsDialog::OnAutoLightSwitchingCheck, this);
    okButton->Bind(wxEVT_BUTTON, &_SystemSettingsDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_SystemSettingsDialog::OnCancel, this);
}
