#pragma once

#include <memory>

#include "atmosphere/CloudLayer.h"

namespace Welkin {

class DeckCloud;

// A layer made of one deck (stratus, cirrus, cirrocumulus): the deck lies at
// the layer's position and base and, on an infinite layer, stays centred on
// the camera while its texture stays put in the world.
class DeckCloudLayer : public CloudLayer {
public:
    void WrapAround(const Vector3& camera) override;

protected:
    // Places the seeded deck at the layer and adds it.
    void AddDeck(std::unique_ptr<DeckCloud> deck, const CloudSeedContext& context);
};

}  // namespace Welkin
