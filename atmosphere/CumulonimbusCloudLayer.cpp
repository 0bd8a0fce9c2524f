#include "atmosphere/CumulonimbusCloudLayer.h"

#include "atmosphere/CumulonimbusCloud.h"
#include "atmosphere/Configuration.h"

namespace Welkin {

CumulonimbusCloudLayer::CumulonimbusCloudLayer() : CumulusCloudLayer("cumulonimbus") {
    Configuration::Get("cumulonimbus-virga-height", virgaHeight);
    Configuration::Get("cumulonimbus-lightning-density", lightningDensity);
    Configuration::Get("cumulonimbus-rain-texture", rainTexture);
    Configuration::Get("cumulonimbus-illuminate-from-lightning", illuminateFromLightning);
    Configuration::Get("lightning-light", lightningLight);
}

std::unique_ptr<CumulusCloud> CumulonimbusCloudLayer::MakeCloud() const { return std::make_unique<CumulonimbusCloud>(values); }

}  // namespace Welkin
