// Makes the cloud layers of a weather type for the simulated sky. The sky
// does not draw cloud decks and cumulus yet: this factory makes only the storm
// layer (kind 6) as a box of storm cells with their lightning and rain shafts;
// other kinds give none, so those weather types show their haze, wind and
// precipitation only. The drawing layers replace `CreateLayer` (by kind),
// `PrepareLayer` and `SeedClouds`.
#pragma once

#include <memory>

namespace Welkin {
class Atmosphere;
class CloudLayer;
}  // namespace Welkin

class CloudLayerFactory {
public:
    virtual ~CloudLayerFactory();
    // The layer of a factory code, or null when there is none of that kind.
    virtual std::unique_ptr<Welkin::CloudLayer> CreateLayer(int kind);
    // The layer-specific preparation (cumulus layers keep the argument).
    virtual void PrepareLayer(Welkin::CloudLayer& layer, int argument);
    // Fills the layer with its clouds.
    virtual void SeedClouds(Welkin::CloudLayer& layer, Welkin::Atmosphere& atmosphere);
};
