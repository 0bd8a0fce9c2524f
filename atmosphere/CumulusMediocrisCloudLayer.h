#pragma once

#include "atmosphere/CumulusCloudLayer.h"

namespace Welkin {

// Fair-weather cumulus, configured by the keys "cumulus-mediocris-...".
class CumulusMediocrisCloudLayer : public CumulusCloudLayer {
public:
    CumulusMediocrisCloudLayer();

protected:
    std::unique_ptr<CumulusCloud> MakeCloud() const override;
};

}  // namespace Welkin
