#pragma once

#include "atmosphere/CumulusCloud.h"

namespace Welkin {

// Towering cumulus: a dome of humidity fed from four cells at its base; it
// leans downwind with height.
class CumulusCongestusCloud : public CumulusCloud {
public:
    explicit CumulusCongestusCloud(const CumulusValues& values);
    void SetDrift(const Vector3& velocity) override;

protected:
    void StartState(RandomNumberGenerator& random) override;
};

}  // namespace Welkin
