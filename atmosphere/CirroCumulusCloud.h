#pragma once

#include "atmosphere/DeckCloud.h"

namespace Welkin {

// A cirrocumulus deck: rows of small puffs high up.
class CirroCumulusCloud : public DeckCloud {
public:
    CirroCumulusCloud(const std::string& textureFile, int gridDimension) : DeckCloud(kCirrus, textureFile, gridDimension) {}
};

}  // namespace Welkin
