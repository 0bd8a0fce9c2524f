/*
 * Builds the custom overlay dialog in two headed sections: a text with its show check box,
 * multi-line field, corner and read-only font field with a browse button, then an image with its
 * show check box, file field with browse button and corner. Both corner rows come from one local
 * helper. After layout each control, and each radio button of the two corner groups, is bound to a
 * virtual handler that only skips the event.
 */
#include "_CustomOverlayDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "RadioGroup.h"
#include "UiStyle.h"

namespace {

// The "..." buttons are narrow, beside their field.
const wxSize kBrowseButtonSize(30, -1);

// Adds the Position label and a row of four radio buttons from AddRadioGroup to a two-column grid
// and returns the buttons; callers index the result 0 to 3 in the order of the labels passed here.
std::vector<wxRadioButton*> AddPositionRow(wxWindow* parent, wxSizer* grid) {
    grid->Add(MakeValueLabel(parent, _("Position:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto buttons = AddRadioGroup(parent, row, {_("Left Top"), _("Right Top"), _("Left Bottom"), _("Right Bottom")});
    grid->Add(row, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return buttons;
}

}  // namespace

_CustomOverlayDialog::_CustomOverlayDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    AddSectionHeading(this, top, _("Custom Text"));
    showCustomTextCheck = new wxCheckBox(this, wxID_ANY, _("Show Custom Text"));
    top->Add(showCustomTextCheck, 0, wxALL, 5);
    // Multi-line and 70 pixels tall; the -1 width gives way to wxEXPAND and the 10-pixel side
    // margins.
    customText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 70), wxTE_MULTILINE);
    top->Add(customText, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* textGrid = new wxFlexGridSizer(2, 0, 0);
    textGrid->AddGrowableCol(1);
    // Position comes before Font in this grid, since the grid fills its rows in the order items
    // are added.
    auto textPosition = AddPositionRow(this, textGrid);
    textPositionLeftTopRadio = textPosition[0];
    textPositionRightTopRadio = textPosition[1];
    textPositionLeftBottomRadio = textPosition[2];
    textPositionRightBottomRadio = textPosition[3];
    textGrid->Add(MakeValueLabel(this, _("Font:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, so the font cannot be typed in here.
    fontText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    fontRow->Add(fontText, 1, wxALIGN_CENTER_VERTICAL);
    // wxBU_EXACTFIT lets the button shrink to its label so the 30-pixel width holds.
    fontButton = new wxButton(this, wxID_ANY, _("..."), wxDefaultPosition, kBrowseButtonSize, wxBU_EXACTFIT);
    fontRow->Add(fontButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    textGrid->Add(fontRow, 1, wxEXPAND | wxALL, 5);
    top->Add(textGrid, 0, wxEXPAND | wxALL, 5);

    AddSectionHeading(this, top, _("Custom Image"));
    showCustomImageCheck = new wxCheckBox(this, wxID_ANY, _("Show Custom Image"));
    top->Add(showCustomImageCheck, 0, wxALL, 5);
    auto* imageGrid = new wxFlexGridSizer(2, 0, 0);
    imageGrid->AddGrowableCol(1);
    imageGrid->Add(MakeValueLabel(this, _("File:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    // Unlike the font field, this one is editable.
    imageFileText = new wxTextCtrl(this, wxID_ANY);
    fileRow->Add(imageFileText, 1, wxALIGN_CENTER_VERTICAL);
    imageFileButton = new wxButton(this, wxID_ANY, _("..."), wxDefaultPosition, kBrowseButtonSize, wxBU_EXACTFIT);
    fileRow->Add(imageFileButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    imageGrid->Add(fileRow, 1, wxEXPAND | wxALL, 5);
    // Here the position row follows the file row, the reverse of the text section.
    auto imagePosition = AddPositionRow(this, imageGrid);
    imagePositionLeftTopRadio = imagePosition[0];
    imagePositionRightTopRadio = imagePosition[1];
    imagePositionLeftBottomRadio = imagePosition[2];
    imagePositionRightBottomRadio = imagePosition[3];
    top->Add(imageGrid, 0, wxEXPAND | wxALL, 5);

    // OK and Cancel come from the shared row builder, which is handed the addresses of okButton
    // and cancelButton bound below.
    top->Add(MakeOkCancelRow(this, &okButton, &cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    showCustomTextCheck->Bind(wxEVT_CHECKBOX, &_CustomOverlayDialog::OnShowCustomTextCheck, this);
    // Every button of a corner group shares one handler.
    for (wxRadioButton* button : textPosition)
        button->Bind(wxEVT_RADIOBUTTON, &_CustomOverlayDialog::OnTextPositionRadio, this);
    fontButton->Bind(wxEVT_BUTTON, &_CustomOverlayDialog::OnFontButton, this);
    showCustomImageCheck->Bind(wxEVT_CHECKBOX, &_CustomOverlayDialog::OnShowCustomImageCheck, this);
    imageFileButton->Bind(wxEVT_BUTTON, &_CustomOverlayDialog::OnImageFileButton, this);
    for (wxRadioButton* button : imagePosition)
        button->Bind(wxEVT_RADIOBUTTON, &_CustomOverlayDialog::OnImagePositionRadio, this);
    okButton->Bind(wxEVT_BUTTON, &_CustomOverlayDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_CustomOverlayDialog::OnCancel, this);
}
