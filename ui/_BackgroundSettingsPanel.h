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
    enum : int {
        kIdModeTexture = 1000,
        kIdModeSimulation = 1001,
        kIdType = 1002,
        kIdWind = 1003,
        kIdBrightness = 1004,
        kIdContrast = 1005,
        kIdResetCloudAndSun = 1006,
        kIdFogOn = 1007,
        kIdFogOff = 1008,
        kIdFogDensity = 1009,
        kIdFogColour = 1010,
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
