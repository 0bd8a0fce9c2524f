// Keeps the idle loop from rendering while a modal dialog, a loop that yields
// to the toolkit or a rebuild runs. It holds one counted pause and releases
// it on every way out (also an exception); pauses held by others, the frame's
// own setting and the background state stay as they are.
#pragma once

#include "RenderingPauseState.h"

class RenderingPause {
public:
    explicit RenderingPause(RenderingPauseState& state) : state_(state) { state_.Hold(); }
    ~RenderingPause() { state_.Release(); }
    RenderingPause(const RenderingPause&) = delete;
    RenderingPause& operator=(const RenderingPause&) = delete;

private:
    RenderingPauseState& state_;
};
