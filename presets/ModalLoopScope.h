// The one guard of every loop that yields to the toolkit (preset playback,
// image capture, the open with its loading window and its collision-tree
// wait, a rendering rebuild): the frame's commands stay disabled while the
// loop runs, and a second such loop, a rebuild or a close asked for
// meanwhile is refused (a close is remembered and carried out once the loop
// has returned). A scope that finds a loop already running does nothing:
// check `entered()` and return at once when it is false.
#pragma once

#include "IPresetFrame.h"

class ModalLoopScope {
public:
    explicit ModalLoopScope(IPresetFrame& frame) : frame_(frame), entered_(!frame.IsModalLoopRunning()) {
        if (entered_) frame_.SetModalLoopRunning(true);
    }
    ~ModalLoopScope() {
        if (entered_) frame_.SetModalLoopRunning(false);
    }
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

    bool entered() const { return entered_; }

private:
    IPresetFrame& frame_;
    const bool entered_;
};
