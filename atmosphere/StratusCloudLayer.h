#pragma once

#include "atmosphere/DeckCloudLayer.h"

namespace Welkin {

// A layer holding one stratus deck. An infinite layer's deck ("stratus-deck-
// width" by "stratus-deck-height") follows the camera; a finite one covers
// the layer. A camera inside the deck, or in the ragged scud
// ("stratus-scud-thickness") under it, sees the deck's fog.
class StratusCloudLayer : public DeckCloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
    bool GetFog(const Vector3& camera, double& density, Vector3& color) const override;
};

}  // namespace Welkin
