// Layout of the dialog that names a new view preset.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxCheckBox;
class wxTextCtrl;

// Dialog whose controls are protected members created by its constructor; its three handlers only
// skip the event until a derived class overrides them.
class _PresetCreationDialog : public wxDialog {
public:
    explicit _PresetCreationDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxString& title = _("Create New Preset"),
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Created empty and 200 pixels wide.
    wxTextCtrl* presetNameText = nullptr;
    // Toggling it raises OnRecordSunCheck through the constructor's wxEVT_CHECKBOX Bind.
    wxCheckBox* recordSunCheck = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    virtual void OnRecordSunCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
