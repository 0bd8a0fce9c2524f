/*
 * Rebuilds the layer's storm cells. A cell size and count come from configuration and the layer's
 * coverage. Each cell is then placed at a random spot in the layer box and prepared with the
 * engine's shared random generator. Cells keep a reference to this layer, which owns them.
 */
#include "atmosphere/StormLayer.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/StormCell.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

StormLayer::StormLayer() = default;

StormLayer::~StormLayer() = default;

void StormLayer::SeedClouds(Atmosphere& atmosphere) {
    cells.clear();
    double cellSize = 4000.0;
    int maxCount = 8;
    Configuration::Get("storm-cell-size", cellSize);
    Configuration::Get("storm-cell-max-count", maxCount);
    cellSize = std::max(100.0, std::min({cellSize, extentX, extentZ}));
    const double room = density * extentX * extentZ / (cellSize * cellSize);
    // E.g. density 0.5 over 20000 by 20000 m with 4000 m cells gives room 12.5, which rounds to 13
    // and is then capped at the default maximum of 8; at least one cell is always asked for.
    const int count = std::clamp(static_cast<int>(std::lround(room)), 1, std::max(1, maxCount));
    // The storms keep drawing from the engine's generator for as long as they live.
    RandomNumberGenerator* shared = Atmosphere::GetRandomNumberGenerator();
    // With no shared generator the layer keeps no cells, since the old ones were already cleared.
    if (!shared) return;
    RandomNumberGenerator& random = *shared;
    // Cells anywhere in the layer box, wholly inside it.
    const double spanX = std::max(0.0, extentX - cellSize), spanZ = std::max(0.0, extentZ - cellSize);
    for (int i = 0; i < count; ++i) {
        const Vector3 offset((random.UniformRandomDouble() - 0.5) * spanX, 0.0, (random.UniformRandomDouble() - 0.5) * spanZ);
        auto cell = std::make_unique<StormCell>(&atmosphere, *this, offset, Vector3(cellSize, thickness, cellSize));
        cell->Prepare(random);
        cells.push_back(std::move(cell));
    }
}

}  // namespace Welkin
