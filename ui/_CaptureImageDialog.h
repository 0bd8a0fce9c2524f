// Layout of the image capture settings: format, window or custom size.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

// Forward declarations suffice because the class holds only pointers to these.
class wxButton;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class _CaptureImageDialog : public wxDialog {
public:
    // Ids 1000 to 1004, apart from the background panel's 1100 block.
    enum : int {
        kIdFormat = 1000,
        kIdWindowSize = 1001,
        kIdCustomSize = 1002,
        kIdWidth = 1003,
        kIdHeight = 1004,
    };

    explicit _CaptureImageDialog(wxWindow* parent, wxWindowID id = wxID_ANY,
                                 const wxString& title = _("Image Settings"), const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Each pointer is set by the constructor; the controls belong to the dialog as their parent
    // window.
    wxChoice* formatChoice = nullptr;
    wxRadioButton* windowSizeRadio = nullptr;
    wxRadioButton* customSizeRadio = nullptr;
    wxTextCtrl* widthText = nullptr;
    wxTextCtrl* heightText = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

    // Each default body only skips the event, so it goes on to the next handler; a subclass
    // overrides the ones it needs.
    virtual void OnFormatChoice(wxCommandEvent& event) { event.Skip(); }
    // Both size buttons; the handler asks which one is set.
    virtual void OnSizeRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
