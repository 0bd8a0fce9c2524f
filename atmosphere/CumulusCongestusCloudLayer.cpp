/*
 * Congestus layer: reads keys under "cumulus-congestus" and makes CumulusCongestusCloud cells from
 * the layer's values.
 */
#include "atmosphere/CumulusCongestusCloudLayer.h"

#include "atmosphere/CumulusCongestusCloud.h"

namespace Welkin {

CumulusCongestusCloudLayer::CumulusCongestusCloudLayer() : CumulusCloudLayer("cumulus-congestus") {}

std::unique_ptr<CumulusCloud> CumulusCongestusCloudLayer::MakeCloud() const { return std::make_unique<CumulusCongestusCloud>(values); }

}  // namespace Welkin
