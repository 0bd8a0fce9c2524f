// Makes the cloud layers of a weather type for the simulated sky through the
// atmosphere engine's layer factory, prepares and seeds them. Tests replace it
// to record the requests.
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
