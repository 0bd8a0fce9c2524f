/*
 * Shows the scene's Julian day as a local date and minute in the generated dialog's picker and
 * spin controls, and turns the edited fields back into a Julian day. Run fixes the order of calls:
 * SetJulianDay fills the controls, the modal loop lets the user edit them, and only OK leads to
 * ApplyTo writing settings.time.
 */
#include "TimeDialog.h"

#include <wx/datectrl.h>
#include <wx/datetime.h>
#include <wx/spinctrl.h>

#include "SceneSettings.h"

TimeDialog::TimeDialog(wxWindow* parent) : _TimeDialog(parent) {}

void TimeDialog::SetFields(const LocalClockTime& fields) {
    // The picker counts months from zero, so month 3 becomes index 2; GetFields adds the 1 back.
    datePicker->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(fields.day),
                                    static_cast<wxDateTime::Month>(fields.month - 1), fields.year));
    hourSpin->SetValue(fields.hours);
    minuteSpin->SetValue(fields.minutes);
}

LocalClockTime TimeDialog::GetFields() const {
    const wxDateTime date = datePicker->GetValue();
    LocalClockTime fields;
    fields.year = date.GetYear();
    fields.month = static_cast<int>(date.GetMonth()) + 1;
    fields.day = date.GetDay();
    fields.hours = hourSpin->GetValue();
    fields.minutes = minuteSpin->GetValue();
    return fields;
}

void TimeDialog::SetJulianDay(double julianDay, double longitude) {
    SetFields(ToLocalClockMinute(julianDay, longitude));
}

double TimeDialog::GetJulianDay(double longitude) const {
    return JulianDayFromLocalClockTime(GetFields(), longitude);
}

bool TimeDialog::ApplyTo(SceneSettings& settings) const {
    const double time = GetJulianDay(settings.observerLongitude);
    // The comparison is exact, so any difference counts as a change, including a scene time whose
    // seconds were dropped on the way through the minute fields.
    const bool changed = time != settings.time;
    settings.time = time;
    return changed;
}

bool TimeDialog::Run(wxWindow* parent, SceneSettings& settings) {
    TimeDialog dialog(parent);
    dialog.SetJulianDay(settings.time, settings.observerLongitude);
    if (dialog.ShowModal() != wxID_OK) return false;
    return dialog.ApplyTo(settings);
}
