#pragma once

#include "atmosphere/CloudLayer.h"

namespace Welkin {

// A layer holding one cirrocumulus deck.
class CirroCumulusCloudLayer : public CloudLayer {
public:
    using CloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
    void WrapAround(const Vector3& camera) override;
};

}  // namespace Welkin
