/*
 * Seeds the layer with one cirrus deck sized to the layer and tuned from the cirrus configuration
 * keys. Fog queries go through the deck-layer helper with a cirrus colour and density.
 */
#include "atmosphere/CirrusCloudLayer.h"

#include "atmosphere/CirrusCloud.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"

namespace Welkin {

bool CirrusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    int grid = 10;
    Configuration::Get("cirrus-grid-dimension", grid);
    // Picks one of the two textures with even odds; without a random generator in the context, the
    // plain cirrus texture is always used.
    auto deck = std::make_unique<CirrusCloud>(context.random && context.random->UniformRandomDouble() < 0.5 ? "cirrus2.tga" : "cirrus.tga", grid);
    deck->SetSize(extentX, extentZ, thickness);
    deck->SetDensity(1.0);
    double albedo = 0.9;
    Configuration::Get("cirrus-albedo", albedo);
    deck->SetLightShare(albedo);
    double extinction = 0.2;
    Configuration::Get("cirrus-extinction", extinction);
    deck->SetExtinction(extinction);
    deck->SetEdgeFalloff(4.0);
    deck->SetTileSize(20000.0);
    AddDeck(std::move(deck), context);
    return true;
}

bool CirrusCloudLayer::GetFog(const Vector3& camera, double& fogDensity, Vector3& color) const {
    return DeckFog(camera, "cirrus", Vector3(0.9, 0.9, 0.95), 0.001, 0.0, fogDensity, color);
}

}  // namespace Welkin
