#pragma once

#include "atmosphere/DeckCloudLayer.h"

namespace Welkin {

// A layer holding one cirrus deck, as opaque as its opacity factor and its
// ice's extinction ("cirrus-extinction") along the line of sight make it. A
// camera inside the deck sees the deck's fog ("cirrus-fog-...").
class CirrusCloudLayer : public DeckCloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
    bool GetFog(const Vector3& camera, double& density, Vector3& color) const override;
};

}  // namespace Welkin
