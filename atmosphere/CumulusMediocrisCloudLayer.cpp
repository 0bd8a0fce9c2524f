/*
 * Mediocris layer: reads keys under "cumulus-mediocris" and makes CumulusMediocrisCloud cells from
 * the layer's values.
 */
#include "atmosphere/CumulusMediocrisCloudLayer.h"

#include "atmosphere/CumulusMediocrisCloud.h"

namespace Welkin {

CumulusMediocrisCloudLayer::CumulusMediocrisCloudLayer() : CumulusCloudLayer("cumulus-mediocris") {}

std::unique_ptr<CumulusCloud> CumulusMediocrisCloudLayer::MakeCloud() const { return std::make_unique<CumulusMediocrisCloud>(values); }

}  // namespace Welkin
