/*
 * Runs the location dialog. The constructor fills the city list from the preset table, and
 * SetLocation writes formatted degrees and picks a matching city. OnCityChoice copies a chosen
 * city's coordinates into the text fields, and GetLocation parses the texts back. Run repeats the
 * modal dialog until it closes other than with OK or OK brings a valid location, which
 * StoreLocation writes to the scene and to the configuration.
 */
#include "LocationDialog.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/textctrl.h>

#include "MessageBox.h"
#include "PresetCities.h"
#include "SceneDefaultsConfig.h"
#include "SceneSettings.h"

LocationDialog::LocationDialog(wxWindow* parent) : _LocationDialog(parent) {
    // City names are shown as they are, not through the message catalogue.
    for (const PresetCity& city : kPresetCities) cityChoice->Append(wxString::FromUTF8(city.name));
}

void LocationDialog::SetLocation(double latitude, double longitude) {
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields is not taken for an
    // edit.
    latitudeText->ChangeValue(FormatLocationDegrees(latitude));
    longitudeText->ChangeValue(FormatLocationDegrees(longitude));
    const std::optional<int> city = FindPresetCity(latitude, longitude);
    // A location that matches no preset leaves the choice empty rather than showing another city.
    cityChoice->SetSelection(city ? *city : wxNOT_FOUND);
}

std::optional<GeoLocation> LocationDialog::GetLocation() const {
    return ParseLocation(latitudeText->GetValue().ToStdString(wxConvUTF8),
                         longitudeText->GetValue().ToStdString(wxConvUTF8));
}

void LocationDialog::OnCityChoice(wxCommandEvent& event) {
    const int selection = cityChoice->GetSelection();
    // Guards against wxNOT_FOUND (-1) and any index beyond the table before indexing it.
    if (selection >= 0 && selection < kPresetCityCount) {
        const PresetCity& city = kPresetCities[static_cast<std::size_t>(selection)];
        latitudeText->ChangeValue(FormatLocationDegrees(city.latitude));
        longitudeText->ChangeValue(FormatLocationDegrees(city.longitude));
    }
    // Skip lets the event go on to further handlers once the fields are filled.
    event.Skip();
}

void LocationDialog::StoreLocation(const GeoLocation& location, SceneSettings& settings, wxConfigBase* config) {
    // Narrowed to float in the scene settings; the configuration is written the double values.
    settings.observerLatitude = static_cast<float>(location.latitude);
    settings.observerLongitude = static_cast<float>(location.longitude);
    if (!config) return;
    config->Write(kObserverLatitudeKey, location.latitude);
    config->Write(kObserverLongitudeKey, location.longitude);
    // Flush writes the values out now rather than when the configuration is next saved or
    // destroyed.
    config->Flush();
}

bool LocationDialog::Run(wxWindow* parent, SceneSettings& settings) {
    LocationDialog dialog(parent);
    dialog.SetLocation(settings.observerLatitude, settings.observerLongitude);
    // After an invalid OK the same dialog object is shown again, so the typed texts stay in its
    // fields.
    while (dialog.ShowModal() == wxID_OK) {
        if (const std::optional<GeoLocation> location = dialog.GetLocation()) {
            StoreLocation(*location, settings, wxConfigBase::Get());
            return true;
        }
        ShowMessageBox(_("Invalid values."), "Message", wxOK | wxCENTRE, parent);
    }
    return false;
}
