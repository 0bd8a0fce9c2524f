// A camera animation: the camera follows timed frames.
#pragma once

#include <vector>

#include "AnimationFrame.h"
#include "Preset.h"

class CameraAnimationPreset : public Preset {
public:
    CameraAnimationPreset() : Preset(kCameraAnimationPresetType) {}

    void ReadFrom(DataStreamReader& in, std::uint32_t version) override;
    void WriteTo(DataStreamWriter& out, std::uint32_t version) const override;

    // Nothing without frames; else the frames play with the windows
    // disabled and the busy cursor up, both restored on every way out.
    void Play(IPresetPlaybackHost& host) override;
    // The frame player; returns the number of steps shown.
    virtual int PlayFrames(IPresetPlaybackHost& host, bool& aborted);

    std::vector<AnimationFrame> frames;

protected:
    explicit CameraAnimationPreset(PresetType presetType) : Preset(presetType) {}
};
