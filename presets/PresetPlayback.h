// Playing presets: a view reached through an eased transition, a camera
// animation replayed in real time. Each step renders one frame by hand,
// updates the status line and lets the toolkit handle its events; a stop
// request (Escape held) ends the loop early.
#pragma once

#include <vector>

#include "AnimationFrame.h"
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

// Copies the stored light states into the current object set and shows them.
void ApplyLightStates(const std::vector<SceneLight>& lights, IPresetPlaybackHost& host);
