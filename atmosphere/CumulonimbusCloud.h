#pragma once

#include "atmosphere/CumulusCloud.h"
#include "atmosphere/StormCloud.h"

#include <memory>

namespace Welkin {

class Atmosphere;
class Thunderstorm;

// Thunderstorm cloud: a constricted shaft under a spreading anvil, fed by one
// activated column. Its base (GetBasePosition) and extent are where rain
// shafts and virga hang; AddFlash lights it from inside. Once prepared it owns
// its Thunderstorm: bolts from the tops of its columns, a rain shaft below,
// and the flash of a discharging bolt inside it.
class CumulonimbusCloud : public CumulusCloud, public StormCloud {
public:
    explicit CumulonimbusCloud(const CumulusValues& values);
    ~CumulonimbusCloud() override;
    void SetDrift(const Vector3& velocity) override;
    // Where the activated column stands, as fractions of the grid (0 ... 1).
    double ColumnX() const { return columnX; }
    double ColumnZ() const { return columnZ; }

    // Makes the cloud's lightning and virga for its present shape (a second
    // call makes them anew). Null atmosphere: nothing is made.
    void PrepareStorm(Atmosphere* atmosphere, RandomNumberGenerator& random);
    Thunderstorm* GetThunderstorm() const { return storm.get(); }

    Vector3 GetStormBaseCentre() const override { return GetBasePosition(); }
    Vector3 GetStormSize() const override { return GetExtent(); }
    void GetLightningOrigins(std::vector<Vector3>& offsets) const override;
    void SetLightningLight(const Vector3& offset, const Vector3& color, double intensity) override;
    // The flash of the discharging bolt, 1 at "lightning-light" (0 without one).
    double GetLightningLevel() const { return lightningLevel; }
    void DecayFlash(double dt) override;
    // A discharging bolt lights the particles from a point of its channel
    // inside the cloud, each by the inverse square of its distance
    // (LightningIllumination), rather than the whole cloud alike. A new bolt
    // waits for its relighting (from the layer's budget) before it lights
    // anything; the light ends with the bolt.
    bool FlashRelightDue() const override { return flashRelightDue; }
    void RelightFlash() override;
    // Where the bolt's light stands, relative to the base centre: the middle of
    // the channel's way down through the cloud from where it starts.
    static Vector3 LightPoint(const Vector3& boltOffset) { return Vector3(boltOffset.x, boltOffset.y / 2.0, boltOffset.z); }

protected:
    void StartState(RandomNumberGenerator& random) override;
    void UpdateCell(int i, int j, int k, RandomNumberGenerator& random) override;
    // The shape value: a fresh draw scaled by how far the cell lies inside the shape.
    double Shape(int i, int j, int k, RandomNumberGenerator& random) const;

private:
    double columnX = 0.5, columnZ = 0.5;
    double anvilHeight = 0.85, shaftConstriction = 0.4;
    double peakLight = 1e10;
    double lightningLevel = 0.0;
    Vector3 flashPoint;           // where the particles' shares were lit from
    bool flashLit = false;        // shares made for the present bolt
    bool flashRelightDue = false;
    std::unique_ptr<Thunderstorm> storm;
};

}  // namespace Welkin
