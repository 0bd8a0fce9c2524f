/*
 * Connects the background panel's controls to the document's scene settings and passes every
 * change on to the host, which applies it to the view. Mode, type, season, sliders and fog are
 * read back from the document by SyncControls and SyncFogControls. Each handler writes the
 * document first and then asks the host or ApplySceneFog to redraw. The type list holds weather
 * labels in simulation mode and sky-box file names in texture mode, so list indices mean different
 * things in each mode. FillTypeList must therefore run for the current mode before SyncControls
 * selects an entry.
 */
#include "BackgroundSettingsPanel.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/slider.h>

#include "BackgroundAdapter.h"
#include "BackgroundSetting.h"
#include "BackgroundSliderMapping.h"
#include "Diagnostics.h"
#include "IBackgroundPanelHost.h"
#include "QxData.h"
#include "SkyBoxNames.h"
#include "WorkspaceFiles.h"

namespace {
// The weather keys as the type list shows them; the texts are written out
// here so that the catalogue template holds them.
wxString WeatherLabel(const std::string& label) {
    // Each literal is written out so it lands in the message catalogue. Any other label goes
    // through the catalogue at run time.
    if (label == "ClearSky") return _("ClearSky");
    if (label == "Fine1") return _("Fine1");
    if (label == "Fine2") return _("Fine2");
    if (label == "Cloudy1") return _("Cloudy1");
    if (label == "Cloudy2") return _("Cloudy2");
    if (label == "Rain") return _("Rain");
    if (label == "Snow") return _("Snow");
    if (label == "Storm") return _("Storm");
    return wxGetTranslation(wxString::FromUTF8(label));
}

// The rows of the simulated sky: every row but "Texture", in table order.
bool IsWeatherRow(const BackgroundSetting& row) { return row.type != kTextureWeatherKey; }

// Index of the weather row `key` in the type list, or -1.
int WeatherIndex(const BackgroundSettings& table, const std::string& key) {
    // The index counts weather rows only, so it matches the position in the type list. In the
    // built-in table "Storm" is 7, and "Texture" gives -1.
    int index = 0;
    for (const BackgroundSetting& row : table) {
        if (!IsWeatherRow(row)) continue;
        if (row.type == key) return index;
        ++index;
    }
    return -1;
}

const BackgroundSetting* WeatherRowAt(const BackgroundSettings& table, int index) {
    for (const BackgroundSetting& row : table) {
        if (!IsWeatherRow(row)) continue;
        // The inverse of WeatherIndex: the index-th weather row, skipping "Texture". An index past
        // the last weather row gives null.
        if (index-- == 0) return &row;
    }
    return nullptr;
}
}  // namespace

BackgroundSettingsPanel::BackgroundSettingsPanel(wxWindow* parent, IBackgroundPanelHost& host)
    : _BackgroundSettingsPanel(parent), host_(host) {
    // The lists are filled before the frame takes the panel's natural size,
    // so that the panel opens with every control showing.
    FillTypeList(true);
    // Without a document, FillTypeList(true) lists the built-in table's labels.
    FillSeasonList();
    GetSizer()->SetSizeHints(this);
}

QxData* BackgroundSettingsPanel::Document() const { return host_.BackgroundDocument(); }

BackgroundSetting* BackgroundSettingsPanel::CurrentRow() const {
    QxData* document = Document();
    if (!document) return nullptr;
    SceneSettings& s = document->settings();
    // An unknown weather key gets the "Fine1" row. In texture mode this is the "Texture" row, so
    // the sliders edit that row.
    return &FindBackgroundSetting(s.backgroundSettings,
                                  CurrentWeatherKey(s.backgroundSimulation, s.backgroundSimulationType));
}

void BackgroundSettingsPanel::ReadSkyBoxNames() {
    std::vector<std::string> files;
    // The directory is read again on every call, so the list follows files added while the program
    // runs.
    ListFilesRecursive(ResourceDirectory("skybox"), files);
    skyBoxNames_ = ::SkyBoxNames(files);
}

void BackgroundSettingsPanel::FillTypeList(bool simulation) {
    typeChoice->Clear();
    if (simulation) {
        const BackgroundSettings defaults = MakeDefaultBackgroundSettings();
        const BackgroundSettings& table = Document() ? Document()->settings().backgroundSettings : defaults;
        for (const BackgroundSetting& row : table)
            if (IsWeatherRow(row)) typeChoice->Append(WeatherLabel(row.label));
    } else {
        ReadSkyBoxNames();
        for (const std::string& name : skyBoxNames_) typeChoice->Append(wxString::FromUTF8(name));
    }
}

void BackgroundSettingsPanel::FillSeasonList() {
    seasonChoice->Clear();
    // In the order of the stored season index.
    for (const wxString& season : {_("None"), _("Spring"), _("Spring - no leaves"), _("Summer"), _("Autumn"),
                                   _("Autumn - no leaves"), _("Winter"), _("Winter - no snow")})
        seasonChoice->Append(season);
}

void BackgroundSettingsPanel::RefreshFromDocument() {
    QxData* document = Document();
    if (!document) return;
    RefreshFromScene();
}

void BackgroundSettingsPanel::RefreshFromScene() {
    QxData* document = Document();
    if (!document) return;
    SceneSettings& s = document->settings();
    // The list must match the mode before SyncControls looks up indices in it.
    FillTypeList(s.backgroundSimulation);
    FillSeasonList();
    // A stored season outside the list's range leaves the selection unchanged.
    if (s.season >= 0 && s.season < static_cast<int>(seasonChoice->GetCount())) seasonChoice->SetSelection(s.season);
    SyncControls(true);
    // The density is clamped in the document itself, so the stored value and the slider agree. For
    // example, a stored 0 becomes 1e-7, which shows at slider position 0.
    s.fogDensity = static_cast<float>(ClampFogDensity(s.fogDensity));
    SyncFogControls();
}

void BackgroundSettingsPanel::ShowRow(const BackgroundSetting& row) {
    windSlider->SetValue(WindSpeedToSlider(row.windSpeed));
    brightnessSlider->SetValue(SunLightValueToSlider(row.sunLightBrightness));
    contrastSlider->SetValue(SunLightValueToSlider(row.sunLightContrast));
}

void BackgroundSettingsPanel::SyncControls(bool rebuild) {
    QxData* document = Document();
    if (!document) return;
    SceneSettings& s = document->settings();
    if (s.backgroundSimulation) {
        modeSimulationRadio->SetValue(true);
        int index = WeatherIndex(s.backgroundSettings, s.backgroundSimulationType);
        if (index < 0) {
            // "Default" is what a scene file without a weather type says.
            if (!s.backgroundSimulationType.empty() && s.backgroundSimulationType != "Default")
                LogError(__FILE__, __LINE__, "BackgroundSettingsPanel::SyncControls",
                         wxString::FromUTF8("unknown weather type \"" + s.backgroundSimulationType + "\" replaced by \"" +
                                            kFallbackWeatherKey + "\""));
            // The replacement is written into the document, so later lookups and saves use
            // "Fine1".
            s.backgroundSimulationType = kFallbackWeatherKey;
            index = WeatherIndex(s.backgroundSettings, s.backgroundSimulationType);
        }
        if (index >= 0 && index < static_cast<int>(typeChoice->GetCount())) typeChoice->SetSelection(index);
    } else {
        modeTextureRadio->SetValue(true);
        // An exact, case-sensitive match against the listed sky-box names.
        const int index = typeChoice->FindString(wxString::FromUTF8(s.backgroundTexture), true);
        if (index == wxNOT_FOUND) {
            // Falls back to the first listed name. If the list is empty, it falls back to
            // kDefaultSkyBoxName instead.
            const wxString first = typeChoice->IsEmpty() ? wxString(kDefaultSkyBoxName) : typeChoice->GetString(0);
            LogError(__FILE__, __LINE__, "BackgroundSettingsPanel::SyncControls",
                     "sky box \"" + wxString::FromUTF8(s.backgroundTexture) + "\" not found; \"" + first + "\" is shown");
            // The shown name is stored back into the document, so the document never keeps a name
            // the list lacks.
            s.backgroundTexture = first.utf8_string();
            if (!typeChoice->IsEmpty()) typeChoice->SetSelection(0);
        } else {
            typeChoice->SetSelection(index);
        }
    }
    // The sliders are filled after the mode and type are settled, so they show the row that is now
    // current.
    if (const BackgroundSetting* row = CurrentRow()) ShowRow(*row);
    // This runs last, so the view gets the settings as corrected above.
    host_.ApplyViewBackground(rebuild);
}

void BackgroundSettingsPanel::ApplyFog() {
    if (QxData* document = Document()) ApplySceneFog(*document);
}

void BackgroundSettingsPanel::SyncFogControls() {
    QxData* document = Document();
    if (!document) return;
    const SceneSettings& s = document->settings();
    fogOnRadio->SetValue(s.fogOn);
    fogOffRadio->SetValue(!s.fogOn);
    fogDensitySlider->SetValue(FogDensityToSlider(s.fogDensity));
    const ColourF& c = s.fogColour;
    // Each channel in 0..1 is rounded to 0..255. For example, 0.5 gives 128.
    fogColourPicker->SetColour(wxColour(static_cast<unsigned char>(c.r * 255 + 0.5f),
                                        static_cast<unsigned char>(c.g * 255 + 0.5f),
                                        static_cast<unsigned char>(c.b * 255 + 0.5f)));
    // The fog is applied every time the controls are synced, not only when a value changes.
    ApplyFog();
}

void BackgroundSettingsPanel::UpdateControlsEnabled() {
    // Controls are disabled both when there is no document and while the host's frame is still
    // opening.
    const bool enable = Document() != nullptr && !host_.IsFrameOpening();
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             modeTextureRadio, modeSimulationRadio, typeChoice, seasonChoice, windSlider, brightnessSlider,
             contrastSlider, resetCloudAndSunButton, fogOnRadio, fogOffRadio, fogDensitySlider, fogColourPicker})
        if (control->IsEnabled() != enable) control->Enable(enable);
}

void BackgroundSettingsPanel::OnUpdateUI(wxUpdateUIEvent& event) {
    UpdateControlsEnabled();
    event.Skip();
}

void BackgroundSettingsPanel::OnModeTexture(wxCommandEvent&) {
    QxData* document = Document();
    if (!document) return;
    // The list is switched to sky-box names before SyncControls searches it for the stored
    // texture.
    FillTypeList(false);
    document->settings().backgroundSimulation = false;
    SyncControls(true);
}

void BackgroundSettingsPanel::OnModeSimulation(wxCommandEvent&) {
    QxData* document = Document();
    if (!document) return;
    document->settings().backgroundSimulation = true;
    // Mode and list are switched together, then SyncControls selects the stored weather type.
    FillTypeList(true);
    SyncControls(true);
}

void BackgroundSettingsPanel::OnTypeChoice(wxCommandEvent&) {
    QxData* document = Document();
    const int index = typeChoice->GetSelection();
    if (!document || index == wxNOT_FOUND) return;
    SceneSettings& s = document->settings();
    if (s.backgroundSimulation) {
        // In simulation mode the list index is mapped back through the weather rows, which skip
        // "Texture". An index with no row changes nothing, but SyncControls still runs.
        if (const BackgroundSetting* row = WeatherRowAt(s.backgroundSettings, index))
            s.backgroundSimulationType = row->type;
    } else {
        // In texture mode the listed text itself is the stored sky-box name.
        s.backgroundTexture = typeChoice->GetString(static_cast<unsigned>(index)).utf8_string();
    }
    SyncControls(true);
}

void BackgroundSettingsPanel::OnSeasonChoice(wxCommandEvent&) {
    const int index = seasonChoice->GetSelection();
    if (!Document() || index == wxNOT_FOUND) return;
    // The panel does not write the season into the document. It only hands the index to the host.
    host_.ApplySeason(index);
}

void BackgroundSettingsPanel::OnWindScroll(wxScrollEvent&) {
    BackgroundSetting* row = CurrentRow();
    if (!row) return;
    // For example, slider position 15 stores 30. The row changed is the current one, which is the
    // "Texture" row in texture mode.
    row->windSpeed = SliderToWindSpeed(windSlider->GetValue());
    // False: the view is not rebuilt, only updated from the current row.
    host_.ApplyViewBackground(false);
}

void BackgroundSettingsPanel::OnBrightnessScroll(wxScrollEvent&) {
    BackgroundSetting* row = CurrentRow();
    if (!row) return;
    row->sunLightBrightness = SliderToSunLightValue(brightnessSlider->GetValue());
    host_.ApplyViewBackground(false);
}

void BackgroundSettingsPanel::OnContrastScroll(wxScrollEvent&) {
    BackgroundSetting* row = CurrentRow();
    if (!row) return;
    row->sunLightContrast = SliderToSunLightValue(contrastSlider->GetValue());
    host_.ApplyViewBackground(false);
}

void BackgroundSettingsPanel::OnResetCloudAndSun(wxCommandEvent&) {
    BackgroundSetting* row = CurrentRow();
    if (!row) return;
    const BackgroundSettings defaults = MakeDefaultBackgroundSettings();
    // The whole row is replaced, label included. The built-in table has no translator, so the
    // label becomes the untranslated type. A row whose type is not built in stays as it is.
    for (const BackgroundSetting& fresh : defaults)
        if (fresh.type == row->type) *row = fresh;
    // Without a rebuild, the reset values reach the sliders and the view.
    SyncControls(false);
}

void BackgroundSettingsPanel::OnFogRadio(wxCommandEvent&) {
    QxData* document = Document();
    if (!document) return;
    // The on button's state decides on or off. The off button is its partner in the same radio
    // group.
    document->settings().fogOn = fogOnRadio->GetValue();
    ApplyFog();
}

void BackgroundSettingsPanel::OnFogDensityScroll(wxScrollEvent&) {
    QxData* document = Document();
    if (!document) return;
    // The slider is logarithmic. For example, position 50 stores 10^-3.5, about 3.2e-4.
    document->settings().fogDensity = static_cast<float>(SliderToFogDensity(fogDensitySlider->GetValue()));
    ApplyFog();
}

void BackgroundSettingsPanel::OnFogColourChanged(wxColourPickerEvent&) {
    QxData* document = Document();
    if (!document) return;
    const wxColour colour = fogColourPicker->GetColour();
    ColourF& fog = document->settings().fogColour;
    // The picker's 0..255 channels are stored as 0..1. For example, 128 becomes about 0.502.
    fog.r = colour.Red() / 255.0f;
    fog.g = colour.Green() / 255.0f;
    fog.b = colour.Blue() / 255.0f;
    ApplyFog();
}
