/*
 * Wraps the generated dialog layout. It fills in the default name, keeps sun recording off, and
 * closes on cancel or only with a non-empty name.
 */
#include "PresetCreationDialog.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

PresetCreationDialog::PresetCreationDialog(wxWindow* parent, const wxString& defaultName)
    : _PresetCreationDialog(parent) {
    presetNameText->SetValue(defaultName);
    recordSunCheck->SetValue(false);
    recordSunCheck->Enable(false);
    presetNameText->SetFocus();
    // With the whole default name selected, typing replaces it at once.
    presetNameText->SelectAll();
}

wxString PresetCreationDialog::GetPresetName() const { return presetNameText->GetValue(); }

void PresetCreationDialog::SetPresetName(const wxString& name) { presetNameText->SetValue(name); }

bool PresetCreationDialog::GetRecordSun() const { return recordSunCheck->GetValue(); }

void PresetCreationDialog::OnOk(wxCommandEvent&) {
    // An empty name leaves the dialog open and gives no message.
    if (GetPresetName().empty()) return;
    EndModal(wxID_OK);
}

void PresetCreationDialog::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
