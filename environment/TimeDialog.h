// "Time Settings": the scene's date and time on the local clock of the
// observer's longitude zone, to the minute.
#pragma once

#include "JulianDay.h"
#include "_TimeDialog.h"

struct SceneSettings;

class TimeDialog : public _TimeDialog {
public:
    explicit TimeDialog(wxWindow* parent);

    // Shows the local date and time of `julianDay` at `longitude`.
    void SetJulianDay(double julianDay, double longitude);
    // The shown date and time as a Julian day at `longitude`; seconds are 0.
    double GetJulianDay(double longitude) const;

    void SetFields(const LocalClockTime& fields);
    LocalClockTime GetFields() const;

    // Stores the shown time as the scene time; true when it differs from
    // the time the scene had.
    bool ApplyTo(SceneSettings& settings) const;

    // Runs the dialog modally on the scene time; OK stores the new time.
    // Returns whether the scene time changed (the view then applies it).
    static bool Run(wxWindow* parent, SceneSettings& settings);
};
