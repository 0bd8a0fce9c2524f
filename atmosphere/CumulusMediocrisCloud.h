#pragma once

#include "atmosphere/CumulusCloud.h"

namespace Welkin {

// Fair-weather cumulus: an ellipsoid of humidity grown from its centre cell.
class CumulusMediocrisCloud : public CumulusCloud {
public:
    explicit CumulusMediocrisCloud(const CumulusValues& values);
    // A mediocris cloud stands upright whatever the wind.
    void SetDrift(const Vector3& velocity) override { drift = velocity; }

protected:
    void StartState(RandomNumberGenerator& random) override;
};

}  // namespace Welkin
