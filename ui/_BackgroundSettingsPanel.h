// Layout of the background tool panel: sky mode and type, season, cloud and
// sun-light sliders, fog switch, density and colour.
#pragma once

#include <wx/intl.h>

#include "ToolPanel.h"

class wxButton;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxRadioButton;
class wxSlider;

class _BackgroundSettingsPanel : public ToolPanel {
public:
    // A block of its own: the panel is a frame of its own but its command and
    // update-UI events still reach the main frame, whose menu items would
    // otherwise check, uncheck or disable controls that share their ids.
    enum : int {
        kIdModeTexture = 1100,
        kIdModeSimulation = 1101,
        kIdType = 1102,
        kIdWind = 1103,
        kIdBrightness = 1104,
        kIdContrast = 1105,
        kIdResetCloudAndSun = 1106,
        kIdFogOn = 1107,
        kIdFogOff = 1108,
        kIdFogDensity = 1109,
        kIdFogColour = 1110,
    };

    explicit _BackgroundSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxString& title = _("Background Settings"),
                                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                      long style = kToolPanelStyle);

protected:
    wxRadioButton* modeTextureRadio = nullptr;
    wxRadioButton* modeSimulationRadio = nullptr;
    wxChoice* typeChoice = nullptr;
    wxChoice* seasonChoice = nullptr;
    wxSlider* windSlider = nullptr;
    wxSlider* brightnessSlider = nullptr;
    wxSlider* contrastSlider = nullptr;
    wxButton* resetCloudAndSunButton = nullptr;
    wxRadioButton* fogOnRadio = nullptr;
    wxRadioButton* fogOffRadio = nullptr;
    wxSlider* fogDensitySlider = nullptr;
    wxColourPickerCtrl* fogColourPicker = nullptr;

    virtual void OnModeTexture(wxCommandEvent& event) { event.Skip(); }
    virtual void OnModeSimulation(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTypeChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSeasonChoice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnWindScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnBrightnessScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnContrastScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnResetCloudAndSun(wxCommandEvent& event) { event.Skip(); }
    // Both fog buttons; the handler asks which one is set.
    virtual void OnFogRadio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFogDensityScroll(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFogColourChanged(wxColourPickerEvent& event);
    virtual void OnUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
};
