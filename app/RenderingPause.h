// Keeps the idle loop from rendering while a modal dialog or a rebuild runs,
// and gives the earlier state back on every way out (also an exception), so
// that a window that was paused before stays paused.
#pragma once

class RenderingPause {
public:
    explicit RenderingPause(bool& renderingPaused) : flag_(renderingPaused), earlier_(renderingPaused) {
        flag_ = true;
    }
    ~RenderingPause() { flag_ = earlier_; }
    RenderingPause(const RenderingPause&) = delete;
    RenderingPause& operator=(const RenderingPause&) = delete;

private:
    bool& flag_;
    const bool earlier_;
};
