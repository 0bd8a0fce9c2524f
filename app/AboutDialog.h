// The About box: the splash picture, the program's version, the credits, a
// button that copies the licence texts the product carries into a folder the
// user chooses, and Close.
#pragma once

#include "_AboutDialog.h"

class AboutDialog : public _AboutDialog {
public:
    AboutDialog(wxWindow* parent, const wxString& credits);

    // The credits file beside the executable, each line followed by "\n";
    // empty when the file cannot be read.
    static wxString ReadCredits();

    // Copies docs/license/ of the program folder (the credits and the
    // licence texts of every component the folder carries) into `folder`.
    static void CopyLicenseFiles(const wxString& folder);

protected:
    void OnCopyLicenseFiles(wxCommandEvent& event) override;
};
