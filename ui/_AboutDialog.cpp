#include "_AboutDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "ResourceBitmap.h"
#include "UiStyle.h"

_AboutDialog::_AboutDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    splashBitmap = new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmap("res/Splash.png", wxSize(1, 1)));
    top->Add(splashBitmap, 0, wxALIGN_CENTER | wxALL, 5);
    creditsText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY);
    top->Add(creditsText, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    copyLicenseFilesButton = new wxButton(this, kIdCopyLicenseFiles, _("Copy License Files..."));
    top->Add(copyLicenseFilesButton, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    Layout();
    Centre();

    copyLicenseFilesButton->Bind(wxEVT_BUTTON, &_AboutDialog::OnCopyLicenseFiles, this);
}
