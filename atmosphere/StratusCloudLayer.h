#pragma once

#include "atmosphere/CloudLayer.h"

namespace Welkin {

// A layer holding one stratus deck. An infinite layer's deck ("stratus-deck-
// width" by "stratus-deck-height") follows the camera; a finite one covers
// the layer. A camera inside the deck sees the deck's fog.
class StratusCloudLayer : public CloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
    void WrapAround(const Vector3& camera) override;
    bool GetFog(const Vector3& camera, double& density, Vector3& color) const override;
};

}  // namespace Welkin
