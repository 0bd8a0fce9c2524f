/*
 * Time-scale pop-up. Dragging the slider maps its position through the time-scale table into the
 * document's timeScale. Releasing the left button writes pendingTimeScale_, which the press set to
 * 0, and then refills the slider from it. ShowAt records the shown scale so that Escape can
 * restore it. Each change notifies the host and refreshes the status line; without settings every
 * handler does nothing.
 */
#include "TimeScalePopUp.h"

#include <optional>

#include <wx/slider.h>
#include <wx/stattext.h>

#include "INavigationPopUpHost.h"
#include "PopUpWindow.h"
#include "SceneSettings.h"
#include "TimeScaleTable.h"

TimeScalePopUp::TimeScalePopUp(wxWindow* parent, INavigationPopUpHost& host) : _TimeScalePopUp(parent), host_(host) {
    // Escape restores the shown scale through Cancel; the helper then hides the pop-up.
    BindEscapeToCancel(this, [this] { Cancel(); });
}

// Escape: the time scale the pop-up was shown with comes back.
void TimeScalePopUp::Cancel() {
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings || settings->timeScale == shownTimeScale_) return;
    settings->timeScale = shownTimeScale_;
    host_.PopUpTimeScaleChanged();
    // Moves the slider and label back to the restored scale.
    Fill();
    host_.PopUpRefreshStatus();
}

void TimeScalePopUp::ShowAtMouse() { ShowAt(wxGetMousePosition()); }

void TimeScalePopUp::ShowAt(const wxPoint& pointer) {
    if (!host_.PopUpSettings()) return;
    shownTimeScale_ = host_.PopUpSettings()->timeScale;
    Fill();
    ShowPopUpAtPointer(this, pointer, timeScaleSlider);
}

void TimeScalePopUp::Fill() {
    const SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    timeScaleValueText->SetLabel(FormatTimeScaleLabel(settings->timeScale));
    // A scale above 7200 leaves the slider where it is. After a release (scale 0) the first entry
    // not below 0 is position 13, the stop position.
    if (const std::optional<int> position = TimeScaleSliderPosition(settings->timeScale))
        timeScaleSlider->SetValue(*position);
}

void TimeScalePopUp::OnCloseWindow(wxCloseEvent& event) { HidePopUpOnClose(this, event); }

void TimeScalePopUp::OnTimeScaleScroll(wxScrollEvent& event) {
    event.Skip();
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    // For example, position 17 gives 30 simulated seconds per real second.
    settings->timeScale = TimeScaleAtPosition(timeScaleSlider->GetValue());
    timeScaleValueText->SetLabel(FormatTimeScaleLabel(settings->timeScale));
    host_.PopUpTimeScaleChanged();
    host_.PopUpRefreshStatus();
}

void TimeScalePopUp::OnTimeScaleSliderKillFocus(wxFocusEvent& event) {
    // Losing the focus closes the pop-up and keeps the current scale.
    Hide();
    event.Skip();
}

void TimeScalePopUp::OnTimeScaleSliderLeftDown(wxMouseEvent& event) {
    // Each press arms the following release to stop the clock.
    pendingTimeScale_ = 0;
    event.Skip();  // the slider handles the press as usual
}

void TimeScalePopUp::OnTimeScaleSliderLeftUp(wxMouseEvent& event) {
    event.Skip();
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    settings->timeScale = pendingTimeScale_;
    host_.PopUpTimeScaleReleased();
    // Puts the slider back on the stop position before the slider reports
    // its release, so that report carries the stopped speed as well.
    Fill();
    host_.PopUpRefreshStatus();
}
