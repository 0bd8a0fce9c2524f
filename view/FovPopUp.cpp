/*
 * Implements the field-of-view pop-up. ShowAt records the document's vertical field of view and
 * sets the slider from it. Each scroll turns the slider's whole degrees into radians and writes
 * them to the document, the camera and the status line. Escape restores the recorded value; losing
 * focus only hides the pop-up and keeps the slider's value.
 */
#include "FovPopUp.h"

#include <OgreCamera.h>

#include <wx/slider.h>
#include <wx/stattext.h>

#include "FovSliderMapping.h"
#include "INavigationPopUpHost.h"
#include "PopUpWindow.h"
#include "SceneSettings.h"

FovPopUp::FovPopUp(wxWindow* parent, INavigationPopUpHost& host) : _FovPopUp(parent), host_(host) {
    BindEscapeToCancel(this, [this] { Cancel(); });
}

// Escape: the field of view the pop-up was shown with comes back.
void FovPopUp::Cancel() {
    SceneSettings* settings = host_.PopUpSettings();
    // Nothing to undo when the value is unchanged, and then no status refresh happens.
    if (!settings || settings->current.fieldOfView == shownFieldOfView_) return;
    settings->current.fieldOfView = shownFieldOfView_;
    // Without a camera only the document is restored.
    if (Ogre::Camera* camera = host_.PopUpCamera()) camera->setFOVy(Ogre::Radian(settings->current.fieldOfView));
    Fill();
    host_.PopUpRefreshStatus();
}

void FovPopUp::ShowAtMouse() { ShowAt(wxGetMousePosition()); }

void FovPopUp::ShowAt(const wxPoint& pointer) {
    if (!host_.PopUpSettings()) return;
    // Kept for Cancel.
    shownFieldOfView_ = host_.PopUpSettings()->current.fieldOfView;
    Fill();
    ShowPopUpAtPointer(this, pointer, fovSlider);
}

void FovPopUp::Fill() {
    const SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    fovSlider->SetValue(FovSliderPosition(settings->current.fieldOfView));
    // The label comes from the stored radians, so 45.9° shows as slider 45 with the label "45.9".
    fovValueText->SetLabel(FormatFovLabel(settings->current.fieldOfView));
}

void FovPopUp::OnCloseWindow(wxCloseEvent& event) { HidePopUpOnClose(this, event); }

void FovPopUp::OnFovScroll(wxScrollEvent& event) {
    // Skipped first so the scroll event carries on even when no document is open.
    event.Skip();
    SceneSettings* settings = host_.PopUpSettings();
    if (!settings) return;
    const double radians = FovFromSliderPosition(fovSlider->GetValue());
    // Stored as float; the tolerance in FovSliderPosition maps this back to the same slider
    // position.
    settings->current.fieldOfView = static_cast<float>(radians);
    if (Ogre::Camera* camera = host_.PopUpCamera()) camera->setFOVy(Ogre::Radian(settings->current.fieldOfView));
    fovValueText->SetLabel(FormatFovLabel(radians));
    host_.PopUpRefreshStatus();
}

void FovPopUp::OnFovSliderKillFocus(wxFocusEvent& event) {
    Hide();
    event.Skip();
}
