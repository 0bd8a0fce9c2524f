/*
 * Builds the background tool panel as one vertical sizer: a label-and-control grid for mode, type
 * and season, then headed Cloud and Sun Light sections ending in a reset button, then a Fog
 * section with an on/off pair, a density slider and a boxed colour picker. The constructor first
 * creates and lays out every control into the protected pointers, and only then binds each
 * control's event to a virtual handler. The handlers here only skip the event, so a subclass that
 * overrides them supplies the behaviour.
 */
#include "_BackgroundSettingsPanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "BindScrollEvents.h"
#include "UiStyle.h"

namespace {

// Width 150 pixels; -1 leaves the height to the toolkit's default for a slider.
const wxSize kSliderSize(150, -1);

}  // namespace

_BackgroundSettingsPanel::_BackgroundSettingsPanel(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, long style)
    : ToolPanel(parent, id, title, pos, size, style) {
    ApplyUiWindowFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns with no gaps, filled row by row, so each label must be added just before its
    // control; leaving one out would push every later label into the control column.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);

    grid->Add(MakeValueLabel(this, _("Mode:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group, so Texture and Simulation exclude each other but not the fog
    // buttons, which start a group of their own.
    modeTextureRadio = new wxRadioButton(this, kIdModeTexture, _("Texture"), wxDefaultPosition, wxDefaultSize,
                                         wxRB_GROUP);
    modeRow->Add(modeTextureRadio, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    modeSimulationRadio = new wxRadioButton(this, kIdModeSimulation, _("Simulation"));
    modeRow->Add(modeSimulationRadio, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(modeRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    grid->Add(MakeValueLabel(this, _("Type:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // Created with no items; nothing in this file fills it or the season choice.
    typeChoice = new wxChoice(this, kIdType);
    grid->Add(typeChoice, 1, wxEXPAND | wxALL, 5);

    grid->Add(MakeValueLabel(this, _("Season:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // Takes an automatic id rather than one from the panel's id block.
    seasonChoice = new wxChoice(this, wxID_ANY);
    grid->Add(seasonChoice, 1, wxEXPAND | wxALL, 5);
    top->Add(grid, 0, wxEXPAND);

    AddSectionHeading(this, top, _("Cloud"));
    auto* cloudGrid = new wxFlexGridSizer(2, 0, 0);
    cloudGrid->AddGrowableCol(1);
    cloudGrid->Add(MakeValueLabel(this, _("Wind:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    windSlider = new wxSlider(this, kIdWind, 50, 0, 100, wxDefaultPosition, kSliderSize, wxSL_HORIZONTAL);
    cloudGrid->Add(windSlider, 1, wxEXPAND | wxALL, 5);
    top->Add(cloudGrid, 0, wxEXPAND);

    AddSectionHeading(this, top, _("Sun Light"));
    auto* sunGrid = new wxFlexGridSizer(2, 0, 0);
    sunGrid->AddGrowableCol(1);
    sunGrid->Add(MakeValueLabel(this, _("Brightness:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // Range -50 to 100, starting at 50; the only slider here that goes below zero.
    brightnessSlider = new wxSlider(this, kIdBrightness, 50, -50, 100, wxDefaultPosition, kSliderSize,
                                    wxSL_HORIZONTAL);
    sunGrid->Add(brightnessSlider, 1, wxEXPAND | wxALL, 5);
    sunGrid->Add(MakeValueLabel(this, _("Contrast:")), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    contrastSlider = new wxSlider(this, kIdContrast, 50, 0, 100, wxDefaultPosition, kSliderSize, wxSL_HORIZONTAL);
    sunGrid->Add(contrastSlider, 1, wxEXPAND | wxALL, 5);
    top->Add(sunGrid, 0, wxEXPAND);
    resetCloudAndSunButton = new wxButton(this, kIdResetCloudAndSun, _("Reset Cloud and Sun"));
    top->Add(resetCloudAndSunButton, 0, wxALIGN_RIGHT | wxALL, 5);

    AddSectionHeading(this, top, _("Fog"));
    auto* fogRow = new wxBoxSizer(wxHORIZONTAL);
    fogRow->Add(MakeValueLabel(this, _("Fog:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fogOnRadio = new wxRadioButton(this, kIdFogOn, _("FogOn"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    fogRow->Add(fogOnRadio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fogOffRadio = new wxRadioButton(this, kIdFogOff, _("FogOff"));
    // Fog starts off; setting Off also clears On, since the two share a group.
    fogOffRadio->SetValue(true);
    fogRow->Add(fogOffRadio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(fogRow, 0, wxEXPAND);

    auto* densityRow = new wxBoxSizer(wxHORIZONTAL);
    densityRow->Add(new wxStaticText(this, wxID_ANY, _("light")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fogDensitySlider = new wxSlider(this, kIdFogDensity, 20, 0, 100, wxDefaultPosition, kSliderSize,
                                    wxSL_HORIZONTAL);
    // Proportion 1 gives the slider the row's spare width between the light and dense labels.
    densityRow->Add(fogDensitySlider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    densityRow->Add(new wxStaticText(this, wxID_ANY, _("dense")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(densityRow, 0, wxEXPAND);

    auto* colourBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Color"));
    // The picker is made a child of the sizer's static box, as a wxStaticBoxSizer expects of its
    // contents.
    fogColourPicker = new wxColourPickerCtrl(colourBox->GetStaticBox(), kIdFogColour, *wxWHITE);
    colourBox->Add(fogColourPicker, 0, wxALL, 5);
    top->Add(colourBox, 0, wxEXPAND | wxALL, 5);

    // Must come after every control is added: it installs the sizer and sizes the panel to the
    // sizer's minimum.
    SetSizerAndFit(top);

    // Handlers are bound through pointers to virtual members, so a subclass's override is the one
    // that runs.
    modeTextureRadio->Bind(wxEVT_RADIOBUTTON, &_BackgroundSettingsPanel::OnModeTexture, this);
    modeSimulationRadio->Bind(wxEVT_RADIOBUTTON, &_BackgroundSettingsPanel::OnModeSimulation, this);
    typeChoice->Bind(wxEVT_CHOICE, &_BackgroundSettingsPanel::OnTypeChoice, this);
    seasonChoice->Bind(wxEVT_CHOICE, &_BackgroundSettingsPanel::OnSeasonChoice, this);
    BindScrollEvents(windSlider, &_BackgroundSettingsPanel::OnWindScroll, this);
    BindScrollEvents(brightnessSlider, &_BackgroundSettingsPanel::OnBrightnessScroll, this);
    BindScrollEvents(contrastSlider, &_BackgroundSettingsPanel::OnContrastScroll, this);
    resetCloudAndSunButton->Bind(wxEVT_BUTTON, &_BackgroundSettingsPanel::OnResetCloudAndSun, this);
    fogOnRadio->Bind(wxEVT_RADIOBUTTON, &_BackgroundSettingsPanel::OnFogRadio, this);
    fogOffRadio->Bind(wxEVT_RADIOBUTTON, &_BackgroundSettingsPanel::OnFogRadio, this);
    BindScrollEvents(fogDensitySlider, &_BackgroundSettingsPanel::OnFogDensityScroll, this);
    fogColourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &_BackgroundSettingsPanel::OnFogColourChanged, this);
    // Update-UI events are command events and propagate up from the child controls, so this one
    // handler sees them all.
    Bind(wxEVT_UPDATE_UI, &_BackgroundSettingsPanel::OnUpdateUI, this);
}

// Defined here rather than inline because the header only forward-declares wxColourPickerEvent,
// and calling Skip needs the complete type.
void _BackgroundSettingsPanel::OnFogColourChanged(wxColourPickerEvent& event) { event.Skip(); }
