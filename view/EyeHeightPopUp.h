// The eye-height pop-up of the status line: a length field in the scene's
// display unit and spin arrows that move the eye height in whole steps.
// Every change goes to the open document at once.
#pragma once

#include "_EyeHeightPopUp.h"
#include "EyeHeightRules.h"

class INavigationPopUpHost;

class EyeHeightPopUp : public _EyeHeightPopUp {
public:
    // Created hidden; `host` must outlive the pop-up.
    EyeHeightPopUp(wxWindow* parent, INavigationPopUpHost& host);

    // Shows the pop-up filled from the document with its bottom-left corner
    // at the mouse pointer, and gives the length field the keyboard focus.
    // Does nothing while no document is open.
    void ShowAtMouse();
    void ShowAt(const wxPoint& pointer);

    // Writes the document's eye height into the field.
    void Fill();

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnEyeHeightTextEnter(wxCommandEvent& event) override;
    void OnEyeHeightTextKillFocus(wxFocusEvent& event) override;
    void OnEyeHeightSpinUp(wxSpinEvent& event) override;
    void OnEyeHeightSpinDown(wxSpinEvent& event) override;

private:
    // Reads the field; a text that is no length changes nothing.
    void ApplyText();
    void StoreEyeHeight(double metres);
    // Escape: the eye height the pop-up was shown with comes back and the
    // typed text is not applied.
    void Cancel();
    EyeHeightLimits Limits();

    INavigationPopUpHost& host_;
    float shownEyeHeight_ = 0;
    bool cancelled_ = false;
};
