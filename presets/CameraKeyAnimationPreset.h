// A key-frame animation: frames plus the key views it was made from. Key
// views are complete view records, each with its own base fields.
#pragma once

#include <vector>

#include "CameraAnimationPreset.h"
#include "ViewPreset.h"

class CameraKeyAnimationPreset : public CameraAnimationPreset {
public:
    CameraKeyAnimationPreset() : CameraAnimationPreset(kCameraKeyAnimationPresetType) {}

    void ReadFrom(DataStreamReader& in, std::uint32_t version) override;
    void WriteTo(DataStreamWriter& out, std::uint32_t version) const override;

    std::vector<ViewPreset> keyViews;

protected:
    explicit CameraKeyAnimationPreset(PresetType presetType) : CameraAnimationPreset(presetType) {}
};
