#pragma once

#include "atmosphere/DeckCloudLayer.h"

namespace Welkin {

// A layer holding one cirrocumulus deck.
class CirroCumulusCloudLayer : public DeckCloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
};

}  // namespace Welkin
