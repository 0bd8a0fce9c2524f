/*
 * Cumulonimbus variant of the cumulus layer. It reads its keys under the "cumulonimbus" prefix
 * plus the storm keys, and makes every cloud it seeds a CumulonimbusCloud. It also remembers the
 * seeding's atmosphere, so that each cloud reported grown gets its storm from that atmosphere.
 */
#include "atmosphere/CumulonimbusCloudLayer.h"

#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"

namespace Welkin {

CumulonimbusCloudLayer::CumulonimbusCloudLayer() : CumulusCloudLayer("cumulonimbus") {
    Configuration::Get("cumulonimbus-virga-height", virgaHeight);
    Configuration::Get("cumulonimbus-lightning-density", lightningDensity);
    Configuration::Get("cumulonimbus-rain-texture", rainTexture);
    Configuration::Get("cumulonimbus-illuminate-from-lightning", illuminateFromLightning);
    Configuration::Get("lightning-light", lightningLight);
}

bool CumulonimbusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    // The storms are made when each cloud has grown its shape: its bolts
    // start at the tops of its columns.
    stormAtmosphere = context.atmosphere;
    return CumulusCloudLayer::SeedClouds(context);
}

void CumulonimbusCloudLayer::CloudGrown(std::size_t index, RandomNumberGenerator& random) {
    // A seeding without an atmosphere leaves the pointer null, so its clouds grow without storms.
    if (!stormAtmosphere) return;
    if (CumulonimbusCloud* cloud = GetCumulonimbusCloud(index)) cloud->PrepareStorm(stormAtmosphere, random);
}

CumulonimbusCloud* CumulonimbusCloudLayer::GetCumulonimbusCloud(std::size_t index) const {
    // Null both for an index past the end and for a cloud of another type.
    return index < clouds.size() ? dynamic_cast<CumulonimbusCloud*>(clouds[index].get()) : nullptr;
}

std::unique_ptr<CumulusCloud> CumulonimbusCloudLayer::MakeCloud() const { return std::make_unique<CumulonimbusCloud>(values); }

}  // namespace Welkin
