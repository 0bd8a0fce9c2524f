// What playing a preset needs from the running program: the clock and the
// keyboard, the toolkit's event queue, the frame's busy state, the document's
// settings and object sets, the main camera and the rendering of the main
// viewport. The program's host works on the engine and the toolkit; the
// playback logic itself stays free of both.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SceneRecords.h"
#include "SceneSettings.h"

class IPresetPlaybackHost {
public:
    virtual ~IPresetPlaybackHost() = default;

    // Seconds of a monotonic clock.
    virtual double Now() = 0;
    // Escape is held down, or the program was asked to close: the playback
    // ends early.
    virtual bool StopRequested() = 0;
    // Lets the toolkit handle pending events (painting, system events).
    virtual void Yield() = 0;
    virtual void UpdateStatusText() = 0;
    // Renders one frame of the main viewport by hand.
    virtual void RenderMainView() = 0;

    // Windows disabled, idle rendering paused, busy cursors; and back.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The light panel forgets its selection and shows the lights anew.
    virtual void ResetLightPanel() = 0;

    virtual SceneSettings& Settings() = 0;
    virtual int CurrentObjectSet() = 0;
    // Ignored for the current set or an index out of range.
    virtual void SelectObjectSet(int index) = 0;
    // The lights of the current object set; null without one.
    virtual std::vector<SceneLight>* CurrentLights() = 0;
    // Passes a live light's state on to its engine lights.
    virtual void ShowLightState(SceneLight& light) = 0;

    virtual void SetCameraPose(const Vector3f& position, const Quaternionf& orientation) = 0;
    virtual void SetCameraFieldOfView(float radians) = 0;
    virtual Vector3f CameraPosition() = 0;
    virtual Quaternionf CameraOrientation() = 0;
    // Copies the camera's pose and lens into the document's current values.
    virtual void StoreCameraInDocument() = 0;
    // The rendering manager's flag that suppresses shadows while moving.
    virtual void SetCameraMoving(bool moving) = 0;
    // The speed level changed.
    virtual void UpdateSpeeds() = 0;

    virtual void PushDateTime() = 0;
    virtual void PushLocation() = 0;
    virtual void UpdateEnvironment() = 0;

    // The preference's view-preset transition time, seconds.
    virtual double TransitionTime() = 0;
    // A line for the program's log.
    virtual void Log(const std::string& message) = 0;
};

// Begins busy on construction and ends it on every way out.
class PlaybackBusyScope {
public:
    explicit PlaybackBusyScope(IPresetPlaybackHost& host) : host_(host) { host_.BeginBusy(); }
    ~PlaybackBusyScope() { host_.EndBusy(); }
    PlaybackBusyScope(const PlaybackBusyScope&) = delete;
    PlaybackBusyScope& operator=(const PlaybackBusyScope&) = delete;

private:
    IPresetPlaybackHost& host_;
};
