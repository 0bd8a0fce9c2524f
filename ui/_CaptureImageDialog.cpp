/*
 * Builds the image capture dialog: a two-column grid holding a format choice and a size column
 * that offers either the window size or a custom width by height pair, followed by an OK/Cancel
 * row. Controls go into protected pointers and are then bound to virtual handlers that only skip
 * the event until a subclass overrides them.
 */
#include "_CaptureImageDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "UiStyle.h"

_CaptureImageDialog::_CaptureImageDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // No column is made growable and the grid is added without wxEXPAND, so the layout stays at
    // its minimum width.
    auto* grid = new wxFlexGridSizer(2, 0, 0);

    grid->Add(MakeValueLabel(this, _("Format:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    formatChoice = new wxChoice(this, kIdFormat);
    grid->Add(formatChoice, 0, wxEXPAND | wxALL, 5);

    // Aligned to the top because the size column beside it is two rows tall.
    grid->Add(MakeValueLabel(this, _("Size:")), 0, wxALIGN_TOP | wxALIGN_RIGHT | wxALL, 5);
    auto* sizeColumn = new wxBoxSizer(wxVERTICAL);
    windowSizeRadio = new wxRadioButton(this, kIdWindowSize, _("Window Size"), wxDefaultPosition, wxDefaultSize,
                                        wxRB_GROUP);
    sizeColumn->Add(windowSizeRadio, 0, wxBOTTOM, 5);
    auto* customRow = new wxBoxSizer(wxHORIZONTAL);
    customSizeRadio = new wxRadioButton(this, kIdCustomSize, _("Custom"));
    customRow->Add(customSizeRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Both size fields start empty and 70 pixels wide; nothing here limits them to numbers.
    widthText = new wxTextCtrl(this, kIdWidth, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    customRow->Add(widthText, 0, wxALIGN_CENTER_VERTICAL);
    customRow->Add(new wxStaticText(this, wxID_ANY, _("x")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    heightText = new wxTextCtrl(this, kIdHeight, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    customRow->Add(heightText, 0, wxALIGN_CENTER_VERTICAL);
    sizeColumn->Add(customRow);
    grid->Add(sizeColumn, 0, wxALL, 5);
    top->Add(grid, 0, wxALL, 5);

    // The row builder receives the addresses of okButton and cancelButton; the Bind calls below
    // use both, so they must be set by the time it returns.
    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    formatChoice->Bind(wxEVT_CHOICE, &_CaptureImageDialog::OnFormatChoice, this);
    windowSizeRadio->Bind(wxEVT_RADIOBUTTON, &_CaptureImageDialog::OnSizeRadio, this);
    customSizeRadio->Bind(wxEVT_RADIOBUTTON, &_CaptureImageDialog::OnSizeRadio, this);
    okButton->Bind(wxEVT_BUTTON, &_CaptureImageDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_CaptureImageDialog::OnCancel, this);
}
