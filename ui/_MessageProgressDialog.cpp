#include "_MessageProgressDialog.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "UiStyle.h"

_MessageProgressDialog::_MessageProgressDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Fixed size: the owner's messages are shorter than this placeholder, and
    // the window should not change size while it is shown.
    messageText = new wxStaticText(this, wxID_ANY, _("Encoding 12345/55555 Frames (50%)\nc:\\tmp\\Test.mpg"),
                                   wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    top->Add(messageText, 1, wxEXPAND | wxALL, 15);
    SetSizerAndFit(top);
}
