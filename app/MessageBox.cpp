/*
 * Runs a generic message dialog modally and maps its result id to the matching style flag; any
 * other result, including a box closed without a button, counts as wxCANCEL.
 */
#include "MessageBox.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent) {
    wxGenericMessageDialog dialog(parent, message, caption, style);
    switch (dialog.ShowModal()) {
        case wxID_OK: return wxOK;
        case wxID_YES: return wxYES;
        case wxID_NO: return wxNO;
        default: return wxCANCEL;
    }
}
