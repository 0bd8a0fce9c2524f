/*
 * Seeds the layer with one cirrocumulus deck that spans the layer's extent. Its grid dimension and
 * albedo are read from the shared cirrus configuration keys, starting from 10 and 0.9.
 */
#include "atmosphere/CirroCumulusCloudLayer.h"

#include "atmosphere/CirroCumulusCloud.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"

namespace Welkin {

bool CirroCumulusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    int grid = 10;
    Configuration::Get("cirrus-grid-dimension", grid);
    auto deck = std::make_unique<CirroCumulusCloud>("cirrocumulus.tga", grid);
    deck->SetSize(extentX, extentZ, thickness);
    deck->SetDensity(1.0);
    double albedo = 0.9;
    Configuration::Get("cirrus-albedo", albedo);
    deck->SetLightShare(albedo);
    deck->SetEdgeFalloff(4.0);
    deck->SetTileSize(4000.0);
    AddDeck(std::move(deck), context);
    return true;
}

}  // namespace Welkin
