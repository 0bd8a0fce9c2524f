#pragma once

#include "atmosphere/CumulusCloudLayer.h"

namespace Welkin {

class Atmosphere;
class CumulonimbusCloud;

// Thunderstorm clouds, configured by the keys "cumulonimbus-...". Every cloud
// seeded through an atmosphere is prepared with its thunderstorm: lightning
// from the tops of its columns and virga below it, drawn by that atmosphere;
// the values below are the layer's keys for them.
class CumulonimbusCloudLayer : public CumulusCloudLayer {
public:
    CumulonimbusCloudLayer();

    using CumulusCloudLayer::SeedClouds;
    bool SeedClouds(const CloudSeedContext& context) override;
    CumulonimbusCloud* GetCumulonimbusCloud(std::size_t index) const;

    // "cumulonimbus-virga-height" (1.3): how far virga hangs below the base,
    // in units of the cloud's height.
    double GetVirgaHeight() const { return virgaHeight; }
    // "cumulonimbus-lightning-density" (0.1): strokes per cloud and second.
    double GetLightningDensity() const { return lightningDensity; }
    // "cumulonimbus-rain-texture" ("none": no rain shaft texture).
    const std::string& GetRainTexture() const { return rainTexture; }
    // "cumulonimbus-illuminate-from-lightning" (true): strokes light their cloud.
    bool IlluminatesFromLightning() const { return illuminateFromLightning; }
    // "lightning-light" (1e10): the light of a stroke.
    double GetLightningLight() const { return lightningLight; }

protected:
    std::unique_ptr<CumulusCloud> MakeCloud() const override;
    // A grown storm cloud gets its lightning and virga from its shape.
    void CloudGrown(std::size_t index, RandomNumberGenerator& random) override;

private:
    double virgaHeight = 1.3;
    double lightningDensity = 0.1;
    std::string rainTexture = "none";
    bool illuminateFromLightning = true;
    double lightningLight = 1e10;
    Atmosphere* stormAtmosphere = nullptr;  // of the last seeding; null: no storms
};

}  // namespace Welkin
