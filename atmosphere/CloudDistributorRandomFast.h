#pragma once

#include "atmosphere/CloudDistributor.h"

namespace Welkin {

// Anywhere in the box, overlaps allowed: never fails.
class CloudDistributorRandomFast : public CloudDistributor {
public:
    bool Place(Cloud& cloud, RandomNumberGenerator& random) override;
};

}  // namespace Welkin
