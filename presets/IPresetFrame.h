// What preset playback and the presets panel need from the main frame: the
// open document and the view, the frame's busy state and its preferences for
// view transitions, and the guard that keeps a second loop that yields to the
// toolkit (playback, capture, a rebuild, a close) from starting while one runs.
#pragma once

class IQxView;
class QxData;
class RenderingPauseState;

class IPresetFrame {
public:
    virtual ~IPresetFrame() = default;

    // The open document with a built scene, or null.
    virtual QxData* LoadedDocument() = 0;
    virtual bool IsOpening() const = 0;
    virtual IQxView* CurrentView() = 0;

    virtual void EnableWindows(bool enable) = 0;
    virtual void SetPanelsBusy() = 0;
    virtual void SetPanelsIdle() = 0;
    virtual void UpdateStatusText() = 0;
    // The frame's rendering pause, which a loop holds while it runs.
    virtual RenderingPauseState& RenderingPauses() = 0;
    // The light panel forgets its selection and shows the lights anew.
    virtual void ResetLightPanel() = 0;

    virtual bool ViewPresetTransitionEnabled() const = 0;
    virtual double ViewPresetTransitionTime() const = 0;

    // Set while a loop that yields to the toolkit runs. Clearing it carries
    // out a close that was asked for meanwhile.
    virtual bool IsModalLoopRunning() const = 0;
    virtual void SetModalLoopRunning(bool running) = 0;
    // A close was asked for while the loop ran: the loop ends early.
    virtual bool IsCloseRequested() const = 0;
};
