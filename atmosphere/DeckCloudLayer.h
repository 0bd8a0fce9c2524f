#pragma once

#include <memory>
#include <string>

#include "atmosphere/CloudLayer.h"

namespace Welkin {

class DeckCloud;

// A layer made of one deck (stratus, cirrus, cirrocumulus): the deck lies at
// the layer's position and base and, on an infinite layer, stays centred on
// the camera while its texture stays put in the world.
class DeckCloudLayer : public CloudLayer {
public:
    void WrapAround(const Vector3& camera) override;

    // The fog of a camera inside the deck: "<prefix>-fog-red", "-green",
    // "-blue" and "-density" (defaults given) between the deck's base and its
    // top. Below the base the deck's ragged underside (scud) reaches down
    // `scudThickness` metres: there the fog thins out toward the scud's
    // lowest reach. False outside the deck's footprint or height.
    bool DeckFog(const Vector3& camera, const std::string& prefix, const Vector3& defaultColor, double defaultDensity,
                 double scudThickness, double& density, Vector3& color) const;

protected:
    // Places the seeded deck at the layer and adds it.
    void AddDeck(std::unique_ptr<DeckCloud> deck, const CloudSeedContext& context);
};

}  // namespace Welkin
