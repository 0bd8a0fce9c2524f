// The dialog that names a new view preset.
#pragma once

#include "_PresetCreationDialog.h"

class PresetCreationDialog : public _PresetCreationDialog {
public:
    // The name field holds `defaultName`; recording the sun is offered
    // unchecked and disabled.
    PresetCreationDialog(wxWindow* parent, const wxString& defaultName);

    wxString GetPresetName() const;
    void SetPresetName(const wxString& name);
    bool GetRecordSun() const;

protected:
    // OK with an empty name keeps the dialog open.
    void OnOk(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
};
