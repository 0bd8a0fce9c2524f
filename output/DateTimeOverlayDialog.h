// "Date/Time Overlay Settings": the three switches of the date/time overlay
// are live; time format, corner, font, size and colour show the stored
// values and cannot be changed here. "Set as the defaults" stores the shown
// settings for later new scenes and applies them like OK.
#pragma once

#include "DateTimeOverlaySettings.h"
#include "OverlayDialogRules.h"
#include "_DateTimeOverlayDialog.h"

class DateTimeOverlayDialog : public _DateTimeOverlayDialog {
public:
    DateTimeOverlayDialog(wxWindow* parent, const DateTimeOverlaySettings& settings);

    DateTimeOverlayForm GetForm() const;
    // The settings as the dialog shows them, `needsRebuild` set.
    DateTimeOverlaySettings GetSettings() const;

    // Runs the dialog on `settings`; OK (or "Set as the defaults") stores
    // the dialog's values. True when they were stored.
    static bool Run(wxWindow* parent, DateTimeOverlaySettings& settings);

protected:
    void OnSetAsDefaults(wxCommandEvent& event) override;

private:
    void SetForm(const DateTimeOverlayForm& form);

    DateTimeOverlaySettings stored_;
};
