// Layout of the preferences dialog: anti-aliasing mode, preset transition
// times and automatic light switching.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// Declares the controls and default handlers only; every handler here calls Skip, so an event
// passes on unless a derived dialog overrides it.
class _SystemSettingsDialog : public wxDialog {
public:
    explicit _SystemSettingsDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                   const wxString& title = _("System Settings"),
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Each control pointer starts null and stays so until something assigns it; reading one
    // earlier yields a null control.
    wxChoice* antialiasChoice = nullptr;
    wxCheckBox* viewPresetTransitionCheck = nullptr;
    wxTextCtrl* viewPresetTransitionTimeText = nullptr;
    wxTextCtrl* keyFramesPresetMarginTimeText = nullptr;
    wxCheckBox* autoLightSwitchingCheck = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    // A derived dialog overrides just the handlers it needs; the rest keep the toolkit's default
    // handling through Skip.
    virtual void OnAntialiasChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnViewPresetTransitionCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAutoLightSwitchingCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
