/*
 * Builds the layer's single stratus deck from configuration and hands it to the deck layer. It
 * also answers fog queries for a camera in or under the deck through the shared deck fog test.
 */
#include "atmosphere/StratusCloudLayer.h"

#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/StratusCloud.h"

#include <cmath>

namespace Welkin {

bool StratusCloudLayer::SeedClouds(const CloudSeedContext& context) {
    int grid = 10;
    Configuration::Get("stratus-grid-dimension", grid);
    auto deck = std::make_unique<StratusCloud>("stratus.tga", grid);
    double width = extentX, depth = extentZ;
    // Only an infinite layer replaces the layer's extents with the configured deck size; the
    // height key sets the depth along z.
    if (infinite) {
        Configuration::Get("stratus-deck-width", width);
        Configuration::Get("stratus-deck-height", depth);
    }
    deck->SetSize(width, depth, thickness);
    double brightness = 1.0, contrast = 1.0, falloff = 4.0;
    Configuration::Get("stratus-deck-brightness", brightness);
    Configuration::Get("stratus-deck-contrast", contrast);
    Configuration::Get("stratus-edge-falloff", falloff);
    deck->SetBrightnessAndContrast(brightness, contrast);
    double transmission = 0.3;
    Configuration::Get("stratus-light-transmission", transmission);
    deck->SetLightShare(transmission);
    deck->SetEdgeFalloff(falloff);
    deck->SetDensity(density);
    deck->SetTileSize(8000.0);
    // Nothing here can fail, so true is returned once the deck is added.
    AddDeck(std::move(deck), context);
    return true;
}

bool StratusCloudLayer::GetFog(const Vector3& camera, double& fogDensity, Vector3& color) const {
    double scud = 100.0;
    // Read on every fog query rather than once at seeding.
    Configuration::Get("stratus-scud-thickness", scud);
    return DeckFog(camera, "stratus", Vector3(0.7, 0.7, 0.72), 0.04, scud, fogDensity, color);
}

}  // namespace Welkin
