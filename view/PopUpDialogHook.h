// Closes the navigation pop-ups whenever a modal dialog (message box, file
// dialog, the frame's own dialogs) is about to run: a pop-up belongs to the
// view under it and would otherwise stay stranded above the dialog, steering
// values while the dialog has the input.
#pragma once

#include <functional>

#include <wx/modalhook.h>

class PopUpDialogHook : public wxModalDialogHook {
public:
    explicit PopUpDialogHook(std::function<void()> hidePopUps) : hidePopUps_(std::move(hidePopUps)) { Register(); }
    ~PopUpDialogHook() override { Unregister(); }

protected:
    int Enter(wxDialog*) override {
        if (hidePopUps_) hidePopUps_();
        return wxID_NONE;  // the dialog runs as usual
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void()> hidePopUps_;
};
