// A tour: a key-frame animation that the presets panel lists as a tour.
#pragma once

#include "CameraKeyAnimationPreset.h"

class TourAnimationPreset : public CameraKeyAnimationPreset {
public:
    TourAnimationPreset() : CameraKeyAnimationPreset(kTourAnimationPresetType) {}
};
