// The field-of-view pop-up of the status line: a slider in whole degrees that
// sets the document's vertical field of view and the engine camera's at once.
#pragma once

#include "_FovPopUp.h"

class INavigationPopUpHost;

class FovPopUp : public _FovPopUp {
public:
    // Created hidden; `host` must outlive the pop-up.
    FovPopUp(wxWindow* parent, INavigationPopUpHost& host);

    // Shows the pop-up filled from the document with its bottom-left corner
    // at the mouse pointer. Does nothing while no document is open.
    void ShowAtMouse();
    void ShowAt(const wxPoint& pointer);

    void Fill();

protected:
    void OnCloseWindow(wxCloseEvent& event) override;
    void OnFovScroll(wxScrollEvent& event) override;
    void OnFovSliderKillFocus(wxFocusEvent& event) override;

private:
    void Cancel();
    INavigationPopUpHost& host_;
    float shownFieldOfView_ = 0;
};
