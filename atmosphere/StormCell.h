#pragma once

#include "atmosphere/SortedDrawable.h"
#include "atmosphere/StormCloud.h"

#include <memory>

namespace Welkin {

class Atmosphere;
class CloudLayer;
class RandomNumberGenerator;
class Thunderstorm;

// A storm cloud known only as a box inside its layer: where the cloud
// modelling gives no cumulonimbus, the lightning and rain shafts hang from
// these boxes. Bolts may start from the top of a column every
// "storm-cell-column" metres; the light of a bolt shows as a glow spreading
// through the cloud base around it.
class StormCell : public StormCloud, public SortedDrawable {
public:
    // offset: the base centre relative to the layer's position; size: x, height, z.
    StormCell(Atmosphere* atmosphere, const CloudLayer& layer, const Vector3& offset, const Vector3& size);
    ~StormCell() override;

    // Makes the bolts and the shaft (the cloud is then "prepared").
    void Prepare(RandomNumberGenerator& random);
    Thunderstorm* GetThunderstorm() const { return storm.get(); }

    Vector3 GetStormBaseCentre() const override;
    Vector3 GetStormSize() const override { return size; }
    void GetLightningOrigins(std::vector<Vector3>& offsets) const override;
    void SetLightningLight(const Vector3& offset, const Vector3& color, double intensity) override;
    double GetLightIntensity() const { return lightIntensity; }

    bool IsSorted() const override { return lightIntensity > 0.0; }
    Vector3 GetPosition() const override { return GetStormBaseCentre() + lightOffset; }
    bool Cull(const Vector3&) override { return lightIntensity <= 0.0; }
    void Draw() override;

private:
    Atmosphere* atmosphere;
    const CloudLayer& layer;
    Vector3 offset;
    Vector3 size;
    double column = 500.0;
    double peakLight = 1e10;
    Vector3 lightOffset, lightColor;
    double lightIntensity = 0.0;
    std::unique_ptr<Thunderstorm> storm;
};

}  // namespace Welkin
