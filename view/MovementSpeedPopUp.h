// The movement-speed pop-up of the status line: a slider over the speed
// levels −19 (x1/20) to 19 (x20).
#pragma once

#include "_MovementSpeedPopUp.h"

class INavigationPopUpHost;

class MovementSpeedPopUp : public _MovementSpeedPopUp {
public:
    // Created hidden; `host` must outlive the pop-up.
    MovementSpeedPopUp(wxWindow* parent, INavigationPopUpHost& host);

    // Shows the pop-up filled from the document with its bottom-left corner
    // at the mouse pointer. Does nothing while no document is open.
    void ShowAtMouse();
    void ShowAt(const wxPoint& pointer);

    void Fill();

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnMovementSpeedScroll(wxScrollEvent& event) override;
    void OnMovementSpeedSliderKillFocus(wxFocusEvent& event) override;

private:
    void Cancel();
    INavigationPopUpHost& host_;
    int shownLevel_ = 0;
};
