/*
 * The constructor keeps the scene's settings in stored_, shows them through SetForm, and disables
 * every control except the three show checkboxes. GetSettings merges GetForm's values into stored_
 * through DateTimeSettingsFromForm, so Run's OK path and "Set as Defaults" produce settings from
 * the same merge. "Set as Defaults" writes those settings to the configuration, tells the user and
 * closes with OK, so Run also stores them in the scene.
 */
#include "DateTimeOverlayDialog.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/config.h>
#include <wx/radiobut.h>

#include "ApplicationGlobals.h"
#include "MessageBox.h"
#include "SceneDefaultsConfig.h"

DateTimeOverlayDialog::DateTimeOverlayDialog(wxWindow* parent, const DateTimeOverlaySettings& settings)
    : _DateTimeOverlayDialog(parent), stored_(settings) {
    SetForm(DateTimeFormFromSettings(settings));
    // Only the switches are offered; the rest shows the scene's values.
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             timeFormat12Radio, timeFormat24Radio, positionLeftTopRadio, positionLeftBottomRadio,
             positionRightTopRadio, positionRightBottomRadio, font1Radio, font2Radio, font3Radio,
             fontSizeSmallRadio, fontSizeMiddleRadio, fontSizeLargeRadio, colourPicker})
        control->Disable();
}

void DateTimeOverlayDialog::SetForm(const DateTimeOverlayForm& form) {
    showDateCheck->SetValue(form.showDate);
    showTimeCheck->SetValue(form.showTime);
    showLocationCheck->SetValue(form.showLocation);
    (form.twentyFourHours ? timeFormat24Radio : timeFormat12Radio)->SetValue(true);
    wxRadioButton* const corners[] = {positionLeftTopRadio, positionRightTopRadio, positionLeftBottomRadio,
                                      positionRightBottomRadio};
    corners[CornerChoiceOf(form.corner)]->SetValue(true);
    wxRadioButton* const fonts[] = {font1Radio, font2Radio, font3Radio};
    // An out-of-range font choice shows the first font and an out-of-range size choice shows the
    // middle size; GetForm then reads back 0 and 1.
    fonts[form.fontChoice >= 0 && form.fontChoice < 3 ? form.fontChoice : 0]->SetValue(true);
    wxRadioButton* const sizes[] = {fontSizeSmallRadio, fontSizeMiddleRadio, fontSizeLargeRadio};
    sizes[form.sizeChoice >= 0 && form.sizeChoice < 3 ? form.sizeChoice : 1]->SetValue(true);
    // The components are meant to lie in 0 to 255, because the cast keeps only their low eight
    // bits.
    colourPicker->SetColour(wxColour(static_cast<unsigned char>(form.colour.r),
                                     static_cast<unsigned char>(form.colour.g),
                                     static_cast<unsigned char>(form.colour.b)));
}

DateTimeOverlayForm DateTimeOverlayDialog::GetForm() const {
    DateTimeOverlayForm form;
    form.showDate = showDateCheck->GetValue();
    form.showTime = showTimeCheck->GetValue();
    form.showLocation = showLocationCheck->GetValue();
    form.twentyFourHours = timeFormat24Radio->GetValue();
    form.corner = positionRightTopRadio->GetValue()      ? 1
                  : positionLeftBottomRadio->GetValue()  ? 2
                  : positionRightBottomRadio->GetValue() ? 3
                                                         : 0;
    // With no radio set, the results are font 0 and the middle size, the same fallbacks SetForm
    // uses.
    form.fontChoice = font2Radio->GetValue() ? 1 : font3Radio->GetValue() ? 2 : 0;
    form.sizeChoice = fontSizeSmallRadio->GetValue() ? 0 : fontSizeLargeRadio->GetValue() ? 2 : 1;
    const wxColour colour = colourPicker->GetColour();
    form.colour.r = colour.Red();
    form.colour.g = colour.Green();
    form.colour.b = colour.Blue();
    return form;
}

DateTimeOverlaySettings DateTimeOverlayDialog::GetSettings() const {
    return DateTimeSettingsFromForm(stored_, GetForm());
}

void DateTimeOverlayDialog::OnSetAsDefaults(wxCommandEvent&) {
    WriteDateTimeOverlayDefaults(*wxConfigBase::Get(), GetSettings());
    // Flush writes the defaults to storage now, so they outlast a later crash.
    wxConfigBase::Get()->Flush();
    ShowMessageBox(_("These settings will be used as the defaults."), kProductName, wxOK, this);
    // Ending with wxID_OK makes Run copy these same settings into the scene.
    EndModal(wxID_OK);
}

bool DateTimeOverlayDialog::Run(wxWindow* parent, DateTimeOverlaySettings& settings) {
    DateTimeOverlayDialog dialog(parent, settings);
    if (dialog.ShowModal() != wxID_OK) return false;
    // `settings` is replaced only on OK, and Cancel leaves it untouched.
    settings = dialog.GetSettings();
    return true;
}
