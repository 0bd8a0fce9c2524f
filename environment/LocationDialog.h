// "Location Settings": the observer's latitude and longitude, typed or
// taken from the list of preset cities.
#pragma once

#include <optional>

#include "LocationInput.h"
#include "_LocationDialog.h"

class wxConfigBase;
struct SceneSettings;

class LocationDialog : public _LocationDialog {
public:
    explicit LocationDialog(wxWindow* parent);

    // Fills the fields ("%0.2f") and selects the first city within 0.01
    // degrees of the location, or none.
    void SetLocation(double latitude, double longitude);

    // The typed location, when both fields are numbers in range.
    std::optional<GeoLocation> GetLocation() const;

    // Stores an accepted location in the scene and, as the seed of later
    // new scenes, in the application configuration (when there is one).
    static void StoreLocation(const GeoLocation& location, SceneSettings& settings, wxConfigBase* config);

    // Runs the dialog modally on the scene location. OK with a valid
    // location stores it (scene and wxConfigBase::Get()); OK with an invalid
    // one says "Invalid values." and shows the dialog again with the typed
    // texts. Returns whether a location was stored (the view then applies
    // it and updates the environment).
    static bool Run(wxWindow* parent, SceneSettings& settings);

protected:
    void OnCityChoice(wxCommandEvent& event) override;
};
