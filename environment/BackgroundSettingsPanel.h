// The background tool panel: sky box or simulated sky with its weather type,
// the season, the wind and sun-light sliders of the current weather row, and
// the scene's fog. Every change goes to the view at once; the values live in
// the document.
#pragma once

#include <string>
#include <vector>

#include "_BackgroundSettingsPanel.h"

class IBackgroundPanelHost;
class QxData;
struct BackgroundSetting;

class BackgroundSettingsPanel : public _BackgroundSettingsPanel {
public:
    BackgroundSettingsPanel(wxWindow* parent, IBackgroundPanelHost& host);

    // After a document was opened (or closed): type and season lists,
    // controls, the background applied, the fog density clamped and applied.
    void RefreshFromDocument() override;
    void RefreshFromScene();
    // Mode, type selection and sliders from the document, then the background
    // applied to the view (made anew with `rebuild`).
    void SyncControls(bool rebuild);
    // The type list for a mode: weather labels in table order, or sky-box names.
    void FillTypeList(bool simulation);
    void ApplyFog();
    void SyncFogControls();
    void UpdateControlsEnabled();

    // The sky-box names offered: "Default", then the files of the sky-box folder.
    const std::vector<std::string>& SkyBoxNames() const { return skyBoxNames_; }

protected:
    void OnModeTexture(wxCommandEvent& event) override;
    void OnModeSimulation(wxCommandEvent& event) override;
    void OnTypeChoice(wxCommandEvent& event) override;
    void OnSeasonChoice(wxCommandEvent& event) override;
    void OnWindScroll(wxScrollEvent& event) override;
    void OnBrightnessScroll(wxScrollEvent& event) override;
    void OnContrastScroll(wxScrollEvent& event) override;
    void OnResetCloudAndSun(wxCommandEvent& event) override;
    void OnFogRadio(wxCommandEvent& event) override;
    void OnFogDensityScroll(wxScrollEvent& event) override;
    void OnFogColourChanged(wxColourPickerEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

private:
    QxData* Document() const;
    // The row the sliders show and edit, or null without a document.
    BackgroundSetting* CurrentRow() const;
    void ShowRow(const BackgroundSetting& row);
    void FillSeasonList();
    void ReadSkyBoxNames();

    IBackgroundPanelHost& host_;
    std::vector<std::string> skyBoxNames_;
};
