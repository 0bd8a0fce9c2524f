// Layout of the About dialog: the splash picture, the version line, the
// credits text, the button that copies the licence files and Close.
#pragma once

#include <wx/dialog.h>
#include <wx/intl.h>

class wxButton;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class _AboutDialog : public wxDialog {
public:
    enum : int {
        kIdCopyLicenseFiles = 1000,
    };

    explicit _AboutDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("About..."),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(350, 310),
                          long style = wxDEFAULT_DIALOG_STYLE);

protected:
    wxStaticBitmap* splashBitmap = nullptr;
    wxStaticText* versionText = nullptr;  // filled by the owner
    wxTextCtrl* creditsText = nullptr;
    wxButton* copyLicenseFilesButton = nullptr;
    wxButton* closeButton = nullptr;  // ends the dialog with wxID_CLOSE, as Escape does

    virtual void OnCopyLicenseFiles(wxCommandEvent& event) { event.Skip(); }
};
