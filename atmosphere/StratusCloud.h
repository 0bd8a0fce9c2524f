#pragma once

#include "atmosphere/DeckCloud.h"

namespace Welkin {

// A stratus deck: a grey sheet whose gaps follow the coverage.
class StratusCloud : public DeckCloud {
public:
    StratusCloud(const std::string& textureFile, int gridDimension) : DeckCloud(kStratus, textureFile, gridDimension) {}
};

}  // namespace Welkin
