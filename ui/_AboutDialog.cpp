/*
 * Builds the About dialog's layout in its constructor: splash picture, an empty version line, a
 * read-only credits box and a button row, stacked in one vertical sizer. The owner fills the
 * version and credits texts; the copy button is routed to a virtual handler that a subclass
 * overrides.
 */
#include "_AboutDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ResourceBitmap.h"
#include "UiStyle.h"

_AboutDialog::_AboutDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    // Set before any child is created, so that each control takes the window font.
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // A missing or broken splash gives a transparent 1 by 1 bitmap instead of failing.
    splashBitmap = new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmap("res/Splash.png", wxSize(1, 1)));
    top->Add(splashBitmap, 0, wxALIGN_CENTER | wxALL, 5);
    versionText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    top->Add(versionText, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    creditsText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY);
    // Proportion 1: the credits box takes all the height the other rows leave.
    top->Add(creditsText, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    copyLicenseFilesButton = new wxButton(this, kIdCopyLicenseFiles, _("Copy License Files..."));
    buttons->Add(copyLicenseFilesButton, 0, wxALL, 5);
    // The spacer pushes Close to the right edge, away from the copy button.
    buttons->AddStretchSpacer();
    closeButton = new wxButton(this, wxID_CLOSE, _("Close"));
    buttons->Add(closeButton, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);
    // The dialog's own button handling ends it with wxID_CLOSE, for the
    // button and for Escape alike.
    SetAffirmativeId(wxID_CLOSE);
    SetEscapeId(wxID_CLOSE);
    // Close is the default button, the one Enter presses.
    closeButton->SetDefault();
    SetSizer(top);
    Layout();
    Centre();

    // Bound to the virtual method, so a subclass's override handles the click; the base version
    // only skips the event.
    copyLicenseFilesButton->Bind(wxEVT_BUTTON, &_AboutDialog::OnCopyLicenseFiles, this);
}
