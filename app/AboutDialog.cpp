#include "AboutDialog.h"

#include <wx/dirdlg.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

#include "WorkspaceFiles.h"

AboutDialog::AboutDialog(wxWindow* parent, const wxString& credits)
    : _AboutDialog(parent, wxID_ANY, _("About..."), wxDefaultPosition, wxSize(350, 310)) {
    creditsText->SetValue(credits);
    creditsText->SetInsertionPoint(0);
    // The box has no Close button of its own: Escape closes it as the title bar's button does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
}

wxString AboutDialog::ReadCredits() {
    const wxString path = wxString::FromUTF8(ProgramDirectory()) + "docs/license/credits.txt";
    wxString credits;
    if (!wxFileExists(path)) return credits;
    wxLogNull quiet;  // an unreadable file shows as empty credits, not as an error box
    wxTextFile file;
    if (file.Open(path)) {
        for (size_t i = 0; i < file.GetLineCount(); ++i) credits += file[i] + "\n";
    }
    return credits;
}

void AboutDialog::OnCopyLicenseFiles(wxCommandEvent&) {
    wxDirDialog chooser(this, _("Select a directory"), wxEmptyString);
    if (chooser.ShowModal() != wxID_OK) return;
    CopyLicenseFiles(chooser.GetPath());
}

void AboutDialog::CopyLicenseFiles(const wxString& folder) {
    CopyDirectoryTree(ProgramDirectory() + "docs/license/", folder.utf8_string());
}
