// Layout of the custom overlay settings: a text with its corner and font,
// and an image file with its corner.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

// Forward declarations suffice because the class holds only pointers to these.
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

// A dialog whose controls sit in protected pointers for a subclass to read and set; each handler
// defaults to skipping its event.
class _CustomOverlayDialog : public wxDialog {
public:
    explicit _CustomOverlayDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxString& title = _("Custom Overlay Settings"),
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxDEFAULT_DIALOG_STYLE);

protected:
    wxCheckBox* showCustomTextCheck = nullptr;
    wxTextCtrl* customText = nullptr;
    // Both position groups are created in the order Left Top, Right Top,
    // Left Bottom, Right Bottom.
    wxRadioButton* textPositionLeftTopRadio = nullptr;
    wxRadioButton* textPositionRightTopRadio = nullptr;
    wxRadioButton* textPositionLeftBottomRadio = nullptr;
    wxRadioButton* textPositionRightBottomRadio = nullptr;
    // Read-only field shown beside fontButton.
    wxTextCtrl* fontText = nullptr;
    wxButton* fontButton = nullptr;
    wxCheckBox* showCustomImageCheck = nullptr;
    wxTextCtrl* imageFileText = nullptr;
    wxButton* imageFileButton = nullptr;
    // Image corner group, indexed in the same order as the text group above.
    wxRadioButton* imagePositionLeftTopRadio = nullptr;
    wxRadioButton* imagePositionRightTopRadio = nullptr;
    wxRadioButton* imagePositionLeftBottomRadio = nullptr;
    wxRadioButton* imagePositionRightBottomRadio = nullptr;
    // Set through the shared OK/Cancel row builder rather than created directly in the
    // constructor.
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    // Default bodies skip the event so it goes on to any other handler; a subclass overrides them
    // to act.
    virtual void OnShowCustomTextCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTextPositionRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFontButton(wxCommandEvent& event) { event.Skip(); }
    virtual void OnShowCustomImageCheck(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImageFileButton(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImagePositionRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
