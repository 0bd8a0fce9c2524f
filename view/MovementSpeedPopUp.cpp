/*
 * A status-line pop-up whose slider writes the movement speed level straight into the open
 * document's current settings. ShowAt records the level the pop-up was shown with, so that Escape
 * can put it back. Each change, from the slider or from Cancel, tells the host the speed level
 * changed and refreshes the status line. Every handler does nothing while the host has no
 * settings.
 */
#include "MovementSpeedPopUp.h"

#include <wx/slider.h>
#include <wx/stattext.h>

#include "INavigationPopUpHost.h"
#include "PopUpWindow.h"
#include "SceneSettings.h"
#include "StatusText.h"

MovementSpeedPopUp::MovementSpeedPopUp(wxWindow* parent, INavigationPopUpHost& host)
    : _MovementSpeedPopUp(parent), host_(host) {
    // Escape runs Cancel first; BindEscapeToCancel then hides the pop-up.
    BindEscapeToCancel(this, [this] { Cancel(); });
}

// Escape: the speed level the pop-up was shown with comes back.
void MovementSpeedPopUp::Cancel() {
    SceneSettings* settings = host_.PopUpSettings();
    // Nothing changed since the pop-up was shown: no notifications.
    if (!settings || settings->current.movementSpeed == shownLevel_) return;
    settings->current.movementSpeed = shownLevel_;
    host_.PopUpSpeedLevelChanged();
    Fill();
    host_.PopUpRefreshStatus();
}

void MovementSpeedPopUp::ShowAtMouse() { ShowAt(wxGetMousePosition()); }

void MovementSpeedPopUp::ShowAt(const wxPoint& pointer) {
    if (!host_.PopUpSettings()) return;
    shownLevel_ = host_.PopUpSettings()->current.movementSpeed;
    Fill();
    ShowPopUpAtPointer(this, pointer, movementSpeedSlider);
}

void MovementSpeedPopUp::Fill() {
    const SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    movementSpeedSlider->SetValue(settings->current.movementSpeed);
    movementSpeedValueText->SetLabel(FormatSpeedLevel(settings->current.movementSpeed));
}

void MovementSpeedPopUp::OnCloseWindow(wxCloseEvent& event) { HidePopUpOnClose(this, event); }

void MovementSpeedPopUp::OnMovementSpeedScroll(wxScrollEvent& event) {
    // Skipped so the slider still handles the scroll event itself.
    event.Skip();
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    settings->current.movementSpeed = movementSpeedSlider->GetValue();
    host_.PopUpSpeedLevelChanged();
    movementSpeedValueText->SetLabel(FormatSpeedLevel(settings->current.movementSpeed));
    host_.PopUpRefreshStatus();
}

void MovementSpeedPopUp::OnMovementSpeedSliderKillFocus(wxFocusEvent& event) {
    // Clicking outside the slider closes the pop-up and keeps the new level.
    Hide();
    event.Skip();
}
