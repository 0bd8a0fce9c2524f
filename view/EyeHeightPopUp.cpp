/*
 * Implements the status line's eye-height pop-up. ShowAt records the document's eye height and
 * fills the field. Pressing Enter or moving focus away parses the typed text and clamps it with
 * ClampTypedEyeHeight. The spin arrows move the stored height in whole steps through
 * EyeHeightStepUp and EyeHeightStepDown. Every write goes through StoreEyeHeight, which updates
 * the document, refills the field and refreshes the status line. Escape runs Cancel, which sets
 * cancelled_ so the next loss of focus hides the pop-up without applying the text, and puts back
 * the recorded height.
 */
#include "EyeHeightPopUp.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "INavigationPopUpHost.h"
#include "LengthFormat.h"
#include "PopUpWindow.h"
#include "SceneConstants.h"
#include "SceneSettings.h"

EyeHeightPopUp::EyeHeightPopUp(wxWindow* parent, INavigationPopUpHost& host) : _EyeHeightPopUp(parent), host_(host) {
    BindEscapeToCancel(this, [this] { Cancel(); });
}

void EyeHeightPopUp::Cancel() {
    cancelled_ = true;
    // Only a changed height is stored back, so an Escape with nothing to undo does not refresh the
    // status line.
    if (host_.PopUpSettings() && host_.PopUpSettings()->current.eyeHeight != shownEyeHeight_)
        StoreEyeHeight(shownEyeHeight_);
}

void EyeHeightPopUp::ShowAtMouse() { ShowAt(wxGetMousePosition()); }

void EyeHeightPopUp::ShowAt(const wxPoint& pointer) {
    if (!host_.PopUpSettings()) return;
    // Reset on every show, otherwise an Escape from an earlier showing would keep blocking the
    // typed text.
    cancelled_ = false;
    // The value Cancel puts back.
    shownEyeHeight_ = host_.PopUpSettings()->current.eyeHeight;
    Fill();
    ShowPopUpAtPointer(this, pointer, eyeHeightText);
    // With the whole text selected, the first key typed replaces the old value.
    eyeHeightText->SelectAll();
}

void EyeHeightPopUp::Fill() {
    const SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    const std::string text =
        FormatLength(settings->lengthDisplayUnit, settings->lengthDisplayPrecision, settings->current.eyeHeight);
    eyeHeightText->ChangeValue(wxString::FromUTF8(text));
}

EyeHeightLimits EyeHeightPopUp::Limits() {
    const SceneConstants& constants = GetSceneConstants();
    EyeHeightLimits limits;
    limits.minEyeHeight = constants.minEyeHeight;
    limits.step = constants.eyeHeightStep;
    limits.sceneHeight = host_.PopUpSceneHeight();
    return limits;
}

void EyeHeightPopUp::StoreEyeHeight(double metres) {
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    settings->current.eyeHeight = static_cast<float>(metres);
    // Refilling shows the formatted, clamped value instead of the raw typed text.
    Fill();
    host_.PopUpRefreshStatus();
}

void EyeHeightPopUp::ApplyText() {
    if (!host_.PopUpSettings()) return;
    const std::optional<double> metres = ParseLength(eyeHeightText->GetValue().ToStdString(wxConvUTF8));
    // Text that cannot be parsed leaves the document untouched.
    if (!metres) return;
    StoreEyeHeight(ClampTypedEyeHeight(*metres, Limits()));
}

void EyeHeightPopUp::OnCloseWindow(wxCloseEvent& event) { HidePopUpOnClose(this, event); }

void EyeHeightPopUp::OnEyeHeightTextEnter(wxCommandEvent&) { ApplyText(); }

void EyeHeightPopUp::OnEyeHeightTextKillFocus(wxFocusEvent& event) {
    // After Escape the pop-up only hides, so typed but unentered text is dropped.
    if (!cancelled_) ApplyText();
    Hide();
    event.Skip();  // the toolkit finishes its own focus handling
}

void EyeHeightPopUp::OnEyeHeightSpinUp(wxSpinEvent& event) {
    if (const SceneSettings* settings = host_.PopUpSettings())
        StoreEyeHeight(EyeHeightStepUp(settings->current.eyeHeight, Limits()));
    event.Skip();
}

void EyeHeightPopUp::OnEyeHeightSpinDown(wxSpinEvent& event) {
    if (const SceneSettings* settings = host_.PopUpSettings())
        StoreEyeHeight(EyeHeightStepDown(settings->current.eyeHeight, Limits()));
    event.Skip();
}
