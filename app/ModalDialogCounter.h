// Counts the modal dialogs that are open, the toolkit's own boxes (its log
// messages, its native message and file dialogs) as well as the program's.
// A close request that arrives while one is open cannot close the frame
// under it: the box's own code would go on with a destroyed parent.
#pragma once

#include <wx/modalhook.h>

class ModalDialogCounter : public wxModalDialogHook {
public:
    ModalDialogCounter() { Register(); }
    ~ModalDialogCounter() override { Unregister(); }
    ModalDialogCounter(const ModalDialogCounter&) = delete;
    ModalDialogCounter& operator=(const ModalDialogCounter&) = delete;

    int open() const { return open_; }

protected:
    int Enter(wxDialog*) override {
        ++open_;
        return wxID_NONE;  // the dialog runs as usual
    }
    void Exit(wxDialog*) override {
        if (open_ > 0) --open_;
    }

private:
    int open_ = 0;
};
