#pragma once

#include "atmosphere/CloudLayer.h"

#include <memory>
#include <vector>

namespace Welkin {

class Atmosphere;
class StormCell;

// A storm layer whose clouds are kept as boxes: seeding fills it with a few
// storm cells (as many as its coverage gives room for cells of
// "storm-cell-size" metres, at most "storm-cell-max-count"), each with its
// lightning and rain shaft. The cells move with the layer.
class StormLayer : public CloudLayer {
public:
    StormLayer();
    ~StormLayer() override;

    // Makes the cells; a second call replaces them.
    void SeedClouds(Atmosphere& atmosphere);
    const std::vector<std::unique_ptr<StormCell>>& GetCells() const { return cells; }

private:
    std::vector<std::unique_ptr<StormCell>> cells;
};

}  // namespace Welkin
