#pragma once

#include "atmosphere/CumulusCloudLayer.h"

namespace Welkin {

// Thunderstorm clouds, configured by the keys "cumulonimbus-...".
class CumulonimbusCloudLayer : public CumulusCloudLayer {
public:
    CumulonimbusCloudLayer();

protected:
    std::unique_ptr<CumulusCloud> MakeCloud() const override;
};

}  // namespace Welkin
