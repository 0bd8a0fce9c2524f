// The time-scale pop-up of the status line: a spring-loaded shuttle. While
// the left button holds the slider, its position picks the speed of the
// scene clock; letting go stops the clock and returns the slider to the
// stop position. Keyboard changes of the slider keep their speed.
#pragma once

#include "_TimeScalePopUp.h"

class INavigationPopUpHost;

class TimeScalePopUp : public _TimeScalePopUp {
public:
    // Created hidden; `host` must outlive the pop-up.
    TimeScalePopUp(wxWindow* parent, INavigationPopUpHost& host);

    // Shows the pop-up filled from the document with its bottom-left corner
    // at the mouse pointer. Does nothing while no document is open.
    void ShowAtMouse();
    void ShowAt(const wxPoint& pointer);

    void Fill();

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnTimeScaleScroll(wxScrollEvent& event) override;
    void OnTimeScaleSliderKillFocus(wxFocusEvent& event) override;
    void OnTimeScaleSliderLeftDown(wxMouseEvent& event) override;
    void OnTimeScaleSliderLeftUp(wxMouseEvent& event) override;

private:
    void Cancel();
    INavigationPopUpHost& host_;
    float shownTimeScale_ = 0;
    // The time scale that releasing the button sets.
    float pendingTimeScale_ = 1;
};
