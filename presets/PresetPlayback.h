// Playing presets: a view reached through an eased transition, a camera
// animation replayed in real time. Each step renders one frame by hand,
// updates the status line and lets the toolkit handle its events; a stop
// request (Escape held) ends the loop early.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "AnimationFrame.h"
#include "AnimationTimeline.h"
#include "SceneRecords.h"

class CameraAnimationPreset;
class IPresetPlaybackHost;
class ViewPreset;

// Shadow mode "On When Stop": playback suppresses shadows as moving does.
constexpr int kShadowModeOnWhenStop = 1;

// Applies a view preset: object set, lights, camera (through a transition
// unless skipped) with speed level and eye height, and the sun when recorded.
void ApplyViewPreset(const ViewPreset& preset, IPresetPlaybackHost& host);

// Moves the camera from where it is to the preset's pose; returns the number
// of steps rendered (0 when the camera is there already).
int RunViewTransition(const ViewPreset& preset, IPresetPlaybackHost& host, bool& aborted);

// Replays the frames of an animation; returns the number of steps rendered.
int PlayAnimationFrames(const CameraAnimationPreset& preset, IPresetPlaybackHost& host, bool& aborted);

// Shows a camera animation as it stands at chosen playing times, forward only:
// the object set, the camera pose, the recorded sun and the light states of
// the frame reached. Nothing is rendered; the player renders after each step,
// and a renderer of still images captures there instead.
class AnimationStepper {
public:
    AnimationStepper(const CameraAnimationPreset& preset, IPresetPlaybackHost& host);

    // Shows the animation at `playing` seconds (not below the last time
    // shown); `afterSetSwitch` runs right after a change of object set. False,
    // showing nothing, once the time lies past the last frame.
    bool ShowAt(double playing, const std::function<void()>& afterSetSwitch = {});

    double Duration() const { return timeline_.duration(); }
    const AnimationTimeline& Timeline() const { return timeline_; }

private:
    const CameraAnimationPreset& preset_;
    IPresetPlaybackHost& host_;
    AnimationTimeline timeline_;
    std::size_t index_ = 0;
    int currentSet_;
    std::size_t lastLightFrame_;
};

// Copies the stored light states into the current object set and shows them.
void ApplyLightStates(const std::vector<SceneLight>& lights, IPresetPlaybackHost& host);
