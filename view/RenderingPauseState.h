// Whether the idle loop may render the view, decided by several owners at
// once. Each loop or dialog that must not be drawn under holds a pause for as
// long as it runs (counted, so that holds nest and end in any order); the
// application being in the background is a state of its own; and the frame
// keeps a base setting (paused until the start-up open is done, and for good
// once it closes). Rendering runs only while none of them asks for a pause:
// no owner can lift another's pause, and none can leave a pause behind by
// restoring a state it saw earlier.
#pragma once

class RenderingPauseState {
public:
    // The frame's base setting.
    RenderingPauseState& operator=(bool paused) {
        base_ = paused;
        return *this;
    }
    // True while any owner asks for a pause.
    operator bool() const { return base_ || inBackground_ || holds_ > 0; }

    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    int holds() const { return holds_; }

    // Another application is active: set on deactivation, cleared on
    // activation, whatever happened in between.
    void SetInBackground(bool inBackground) { inBackground_ = inBackground; }
    bool inBackground() const { return inBackground_; }

private:
    bool base_ = true;
    bool inBackground_ = false;
    int holds_ = 0;
};
