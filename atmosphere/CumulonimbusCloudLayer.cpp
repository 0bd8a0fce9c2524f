#include "atmosphere/CumulonimbusCloudLayer.h"

#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"

namespace Welkin {

CumulonimbusCloudLayer::CumulonimbusCloudLayer() : CumulusCloudLayer("cumulonimbus") {
    Configuration::Get("cumulonimbus-virga-height", virgaHeight);
    Configuration::Get("cumulonimbus-lightning-density", lightningDensity);
    Configuration::Get("cumulonimbus-rain-texture", rainTexture);
    Configuration::Get("cumulonimbus-illuminate-from-lightning", illuminateFromLightning);
    Configuration::Get("lightning-light", lightningLight);
}

bool CumulonimbusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    const std::size_t before = clouds.size();
    const bool seeded = CumulusCloudLayer::SeedClouds(context);
    // The new clouds have their shape now: their storms can find where bolts start.
    if (context.atmosphere && context.random)
        for (std::size_t i = before; i < clouds.size(); ++i)
            if (CumulonimbusCloud* cloud = GetCumulonimbusCloud(i)) cloud->PrepareStorm(context.atmosphere, *context.random);
    return seeded;
}

CumulonimbusCloud* CumulonimbusCloudLayer::GetCumulonimbusCloud(std::size_t index) const {
    return index < clouds.size() ? dynamic_cast<CumulonimbusCloud*>(clouds[index].get()) : nullptr;
}

std::unique_ptr<CumulusCloud> CumulonimbusCloudLayer::MakeCloud() const { return std::make_unique<CumulonimbusCloud>(values); }

}  // namespace Welkin
