#pragma once

#include "atmosphere/DeckCloud.h"

namespace Welkin {

// A cirrus deck: thin ice streaks high up.
class CirrusCloud : public DeckCloud {
public:
    CirrusCloud(const std::string& textureFile, int gridDimension) : DeckCloud(kCirrus, textureFile, gridDimension) {}
};

}  // namespace Welkin
