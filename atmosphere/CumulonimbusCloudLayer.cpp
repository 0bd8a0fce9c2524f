#include "atmosphere/CumulonimbusCloudLayer.h"

#include "atmosphere/CumulonimbusCloud.h"

namespace Welkin {

CumulonimbusCloudLayer::CumulonimbusCloudLayer() : CumulusCloudLayer("cumulonimbus") {}

std::unique_ptr<CumulusCloud> CumulonimbusCloudLayer::MakeCloud() const { return std::make_unique<CumulonimbusCloud>(values); }

}  // namespace Welkin
