/*
 * Lays out the location dialog: a grid of labels and fields for latitude, longitude and city, then
 * the splash picture, then an OK/Cancel row. The window is fitted to its contents and centred
 * before the city choice and both buttons are bound to the header's overridable handlers.
 */
#include "_LocationDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ResourceBitmap.h"
#include "UiStyle.h"

_LocationDialog::_LocationDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns with no gaps, so each label-and-field pair of Adds below fills one row; column 1
    // grows, so the fields take any extra width.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(MakeValueLabel(this, _("Lat.")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    latitudeText = new wxTextCtrl(this, wxID_ANY);
    grid->Add(latitudeText, 1, wxEXPAND | wxALL, 5);
    grid->Add(MakeValueLabel(this, _("Long.")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    longitudeText = new wxTextCtrl(this, wxID_ANY);
    grid->Add(longitudeText, 1, wxEXPAND | wxALL, 5);
    grid->Add(MakeValueLabel(this, _("City:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    cityChoice = new wxChoice(this, kIdCity, wxDefaultPosition, wxSize(200, -1));
    grid->Add(cityChoice, 1, wxEXPAND | wxALL, 5);
    top->Add(grid, 0, wxEXPAND | wxALL, 5);

    // The application's picture under the fields.
    splashBitmap = new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmap("res/Splash.png", wxSize(1, 1)));
    top->Add(splashBitmap, 0, wxALIGN_CENTER | wxALL, 5);

    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    // These Binds need okButton and cancelButton, which MakeOkCancelRow set through the pointers
    // passed to it above.
    cityChoice->Bind(wxEVT_CHOICE, &_LocationDialog::OnCityChoice, this);
    okButton->Bind(wxEVT_BUTTON, &_LocationDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_LocationDialog::OnCancel, this);
}
