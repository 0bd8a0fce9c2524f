#pragma once

#include "atmosphere/DeckCloudLayer.h"

namespace Welkin {

// A layer holding one cirrus deck, as opaque as its opacity factor.
class CirrusCloudLayer : public DeckCloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
};

}  // namespace Welkin
