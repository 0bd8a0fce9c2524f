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

    std::vector<AnimationFrame> frames;

protected:
    explicit CameraAnimationPreset(PresetType presetType) : Preset(presetType) {}
};
