/*
 * Builds the date/time overlay dialog: a row of three show check boxes, a two-column grid of radio
 * groups for time format, corner, font and font size plus a colour picker, and a button row with
 * OK, Cancel and a set-as-defaults button pushed to the right. Each radio group comes from
 * AddRadioGroup and is stored by index. After layout, every button of a group is bound to that
 * group's single virtual handler.
 */
#include "_DateTimeOverlayDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "RadioGroup.h"
#include "UiStyle.h"

namespace {

// Adds a right-aligned label to the grid's label column; the next item added becomes its control.
void AddLabel(wxWindow* parent, wxSizer* grid, const wxString& label) {
    grid->Add(MakeValueLabel(parent, label), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
}

}  // namespace

_DateTimeOverlayDialog::_DateTimeOverlayDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    showDateCheck = new wxCheckBox(this, wxID_ANY, _("Show Date"));
    checks->Add(showDateCheck, 0, wxALL, 5);
    showTimeCheck = new wxCheckBox(this, wxID_ANY, _("Show Time"));
    checks->Add(showTimeCheck, 0, wxALL, 5);
    showLocationCheck = new wxCheckBox(this, wxID_ANY, _("Show Location"));
    checks->Add(showLocationCheck, 0, wxALL, 5);
    top->Add(checks, 0, wxALL, 5);

    // No growable column, so the grid keeps its minimum width.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    AddLabel(this, grid, _("TFormat:"));
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    auto format = AddRadioGroup(this, formatRow, {_("12H"), _("24H")});
    timeFormat12Radio = format[0];
    timeFormat24Radio = format[1];
    grid->Add(formatRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    AddLabel(this, grid, _("Position:"));
    auto* positionRow = new wxBoxSizer(wxHORIZONTAL);
    // The corner order here is Left Top, Left Bottom, Right Top, Right Bottom, unlike the custom
    // overlay dialog, and indices 1 and 2 are assigned to match it.
    auto position = AddRadioGroup(this, positionRow,
                                  {_("Left Top"), _("Left Bottom"), _("Right Top"), _("Right Bottom")});
    positionLeftTopRadio = position[0];
    positionLeftBottomRadio = position[1];
    positionRightTopRadio = position[2];
    positionRightBottomRadio = position[3];
    grid->Add(positionRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    AddLabel(this, grid, _("Font:"));
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    auto font = AddRadioGroup(this, fontRow, {_("Font1"), _("Font2"), _("Font3")});
    font1Radio = font[0];
    font2Radio = font[1];
    font3Radio = font[2];
    grid->Add(fontRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    AddLabel(this, grid, _("Font Size:"));
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    auto fontSize = AddRadioGroup(this, sizeRow, {_("Small"), _("Middle"), _("Large")});
    fontSizeSmallRadio = fontSize[0];
    fontSizeMiddleRadio = fontSize[1];
    fontSizeLargeRadio = fontSize[2];
    grid->Add(sizeRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    AddLabel(this, grid, _("Color:"));
    colourPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxWHITE);
    grid->Add(colourPicker, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(grid, 0, wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Built by hand with wxID_OK and wxID_CANCEL, unlike the other dialogs' shared OK/Cancel row,
    // and this row also holds a third button.
    okButton = new wxButton(this, wxID_OK, _("OK"));
    buttons->Add(okButton, 0, wxALL, 5);
    cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttons->Add(cancelButton, 0, wxALL, 5);
    // The stretch spacer takes the spare width, pushing Set as the defaults to the right end.
    buttons->AddStretchSpacer();
    setAsDefaultsButton = new wxButton(this, wxID_ANY, _("Set as the defaults"));
    buttons->Add(setAsDefaultsButton, 0, wxALL, 5);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(top);
    Centre();

    showDateCheck->Bind(wxEVT_CHECKBOX, &_DateTimeOverlayDialog::OnShowDateCheck, this);
    showTimeCheck->Bind(wxEVT_CHECKBOX, &_DateTimeOverlayDialog::OnShowTimeCheck, this);
    showLocationCheck->Bind(wxEVT_CHECKBOX, &_DateTimeOverlayDialog::OnShowLocationCheck, this);
    for (wxRadioButton* button : format)
        button->Bind(wxEVT_RADIOBUTTON, &_DateTimeOverlayDialog::OnTimeFormatRadio, this);
    for (wxRadioButton* button : position)
        button->Bind(wxEVT_RADIOBUTTON, &_DateTimeOverlayDialog::OnPositionRadio, this);
    for (wxRadioButton* button : font)
        button->Bind(wxEVT_RADIOBUTTON, &_DateTimeOverlayDialog::OnFontRadio, this);
    for (wxRadioButton* button : fontSize)
        button->Bind(wxEVT_RADIOBUTTON, &_DateTimeOverlayDialog::OnFontSizeRadio, this);
    colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &_DateTimeOverlayDialog::OnColourChanged, this);
    // With the default bodies the event is skipped, so wxDialog's own handling of the two standard
    // ids still receives it.
    okButton->Bind(wxEVT_BUTTON, &_DateTimeOverlayDialog::OnOk, this);
    cancelButton->Bind(wxEVT_BUTTON, &_DateTimeOverlayDialog::OnCancel, this);
    setAsDefaultsButton->Bind(wxEVT_BUTTON, &_DateTimeOverlayDialog::OnSetAsDefaults, this);
}

// Defined here because the header only forward-declares wxColourPickerEvent, and Skip needs the
// complete type.
void _DateTimeOverlayDialog::OnColourChanged(wxColourPickerEvent& event) { event.Skip(); }
