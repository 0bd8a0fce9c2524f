#pragma once

#include "atmosphere/CumulusCloudLayer.h"

namespace Welkin {

// Towering cumulus, configured by the keys "cumulus-congestus-...".
class CumulusCongestusCloudLayer : public CumulusCloudLayer {
public:
    CumulusCongestusCloudLayer();

protected:
    std::unique_ptr<CumulusCloud> MakeCloud() const override;
};

}  // namespace Welkin
