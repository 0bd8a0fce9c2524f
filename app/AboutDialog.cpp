/*
 * Shows the About box and supplies its credits text and the licence-folder copy. ReadCredits is
 * static, so the caller loads the file and passes the text to the constructor. The copy button
 * goes through OnCopyLicenseFiles, which asks for a folder and hands it to CopyLicenseFiles.
 */
#include "AboutDialog.h"

#include <wx/dirdlg.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

#include <wx/stattext.h>

#include "ApplicationGlobals.h"
#include "WorkspaceFiles.h"

AboutDialog::AboutDialog(wxWindow* parent, const wxString& credits)
    : _AboutDialog(parent, wxID_ANY, _("About..."), wxDefaultPosition, wxSize(350, 310)) {
    versionText->SetLabel(wxString::Format(_("Version %s"), wxString::FromUTF8(kProductVersion)));
    // SetValue leaves the caret at the end; moving it to 0 shows the credits from their first
    // line.
    creditsText->SetValue(credits);
    creditsText->SetInsertionPoint(0);
    // Needed because the version label's width has changed since the generated layout.
    Layout();
}

wxString AboutDialog::ReadCredits() {
    const wxString path = wxString::FromUTF8(ProgramDirectory()) + "docs/license/credits.txt";
    wxString credits;
    // A missing file gives empty credits without opening anything.
    if (!wxFileExists(path)) return credits;
    wxLogNull quiet;  // an unreadable file shows as empty credits, not as an error box
    wxTextFile file;
    if (file.Open(path)) {
        // Every line, the last included, gains "\n", so a file of "a" and "b" gives "a\nb\n".
        for (size_t i = 0; i < file.GetLineCount(); ++i) credits += file[i] + "\n";
    }
    return credits;
}

void AboutDialog::OnCopyLicenseFiles(wxCommandEvent&) {
    wxDirDialog chooser(this, _("Select a directory"), wxEmptyString);
    // Cancelling copies nothing.
    if (chooser.ShowModal() != wxID_OK) return;
    CopyLicenseFiles(chooser.GetPath());
}

void AboutDialog::CopyLicenseFiles(const wxString& folder) {
    CopyDirectoryTree(ProgramDirectory() + "docs/license/", folder.utf8_string());
}
