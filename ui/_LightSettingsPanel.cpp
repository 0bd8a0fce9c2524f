/*
 * Builds the light settings tool panel: a headed report list of the scene's lights with Select All
 * and clear-selection buttons, then a Light Setting grid with a name label, an intensity slider
 * with its value text, a colour picker and an on check box, and a Reset button. After layout it
 * binds the list's selection, deselection and key events, plus the buttons, slider, picker and
 * check box, to virtual handlers that only skip the event.
 */
#include "_LightSettingsPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "BindScrollEvents.h"
#include "UiStyle.h"

_LightSettingsPanel::_LightSettingsPanel(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : ToolPanel(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    // Made by hand with UiHeadingFont rather than AddSectionHeading, unlike the second section.
    auto* listHeading = new wxStaticText(this, wxID_ANY, _("Lights in the scene"));
    listHeading->SetFont(UiHeadingFont());
    top->Add(listHeading, 0, wxALL, 5);
    // wxLC_REPORT with wxLC_NO_HEADER shows rows with no column titles; no column is added here.
    lightList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(220, 150),
                               wxLC_REPORT | wxLC_NO_HEADER);
    // Proportion 1 in the vertical sizer makes the list the part that grows when the panel is
    // taller.
    top->Add(lightList, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* selectionRow = new wxBoxSizer(wxHORIZONTAL);
    selectAllButton = new wxButton(this, wxID_ANY, _("Select All"));
    selectionRow->Add(selectAllButton, 0, wxALL, 5);
    // The label keeps the program's own spelling: it is a catalogue key.
    clearSelectionButton = new wxButton(this, wxID_ANY, _("Clear Selction"));
    selectionRow->Add(clearSelectionButton, 0, wxALL, 5);
    top->Add(selectionRow, 0, wxALIGN_RIGHT);

    AddSectionHeading(this, top, _("Light Setting"));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(MakeValueLabel(this, _("Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // Fixed at 150 pixels: wxST_NO_AUTORESIZE keeps long names from widening the panel, and
    // wxST_ELLIPSIZE_END cuts them off with an ellipsis.
    lightNameText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    grid->Add(lightNameText, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    grid->Add(MakeValueLabel(this, _("Intensity:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    auto* intensityRow = new wxBoxSizer(wxHORIZONTAL);
    // Range 0 to 200, starting at 50.
    intensitySlider = new wxSlider(this, wxID_ANY, 50, 0, 200, wxDefaultPosition, wxSize(120, -1),
                                   wxSL_HORIZONTAL);
    intensityRow->Add(intensitySlider, 1, wxALIGN_CENTER_VERTICAL);
    // Starts as 100 and is 30 pixels wide with no autoresize, so only short numbers fit.
    intensityValueText = new wxStaticText(this, wxID_ANY, _("100"), wxDefaultPosition, wxSize(30, -1),
                                          wxST_NO_AUTORESIZE);
    intensityRow->Add(intensityValueText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    grid->Add(intensityRow, 1, wxEXPAND | wxALL, 5);

    grid->Add(MakeValueLabel(this, _("Color:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    colourPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxWHITE);
    grid->Add(colourPicker, 0, wxALL, 5);

    grid->Add(MakeValueLabel(this, _("Light:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // "On" alone is ambiguous for translators; the key carries its context
    // after '#', and an untranslated catalogue shows the key as it is.
    lightOnCheck = new wxCheckBox(this, wxID_ANY, _("On#Light"));
    lightOnCheck->SetValue(true);
    grid->Add(lightOnCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(grid, 0, wxEXPAND);

    resetButton = new wxButton(this, wxID_ANY, _("Reset"));
    top->Add(resetButton, 0, wxALIGN_RIGHT | wxALL, 5);
    // Comes after every item is added; it installs the sizer and sizes the panel to its minimum.
    SetSizerAndFit(top);

    // Update-UI events from the child controls propagate up to this handler.
    Bind(wxEVT_UPDATE_UI, &_LightSettingsPanel::OnUpdateUI, this);
    lightList->Bind(wxEVT_LIST_ITEM_SELECTED, &_LightSettingsPanel::OnLightSelected, this);
    lightList->Bind(wxEVT_LIST_ITEM_DESELECTED, &_LightSettingsPanel::OnLightDeselected, this);
    lightList->Bind(wxEVT_LIST_KEY_DOWN, &_LightSettingsPanel::OnLightListKeyDown, this);
    selectAllButton->Bind(wxEVT_BUTTON, &_LightSettingsPanel::OnSelectAll, this);
    clearSelectionButton->Bind(wxEVT_BUTTON, &_LightSettingsPanel::OnClearSelection, this);
    BindScrollEvents(intensitySlider, &_LightSettingsPanel::OnIntensityScroll, this);
    colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &_LightSettingsPanel::OnColourChanged, this);
    lightOnCheck->Bind(wxEVT_CHECKBOX, &_LightSettingsPanel::OnLightOnCheck, this);
    resetButton->Bind(wxEVT_BUTTON, &_LightSettingsPanel::OnReset, this);
}

// Out-of-line bodies that only skip; an override in a subclass decides what selection does.
void _LightSettingsPanel::OnLightSelected(wxListEvent& event) { event.Skip(); }

void _LightSettingsPanel::OnLightDeselected(wxListEvent& event) { event.Skip(); }

void _LightSettingsPanel::OnLightListKeyDown(wxListEvent& event) { event.Skip(); }

// Defined here because calling Skip needs the complete wxColourPickerEvent, which this file gets
// from wx/clrpicker.h.
void _LightSettingsPanel::OnColourChanged(wxColourPickerEvent& event) { event.Skip(); }
