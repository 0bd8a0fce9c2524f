#pragma once

#include "atmosphere/CumulusCloud.h"

namespace Welkin {

// Thunderstorm cloud: a constricted shaft under a spreading anvil, fed by one
// activated column. Its base (GetBasePosition) and extent are where rain
// shafts and virga hang; AddFlash lights it from inside.
class CumulonimbusCloud : public CumulusCloud {
public:
    explicit CumulonimbusCloud(const CumulusValues& values);
    void SetDrift(const Vector3& velocity) override;
    // Where the activated column stands, as fractions of the grid (0 ... 1).
    double ColumnX() const { return columnX; }
    double ColumnZ() const { return columnZ; }

protected:
    void StartState(RandomNumberGenerator& random) override;
    void UpdateCell(int i, int j, int k, RandomNumberGenerator& random) override;
    // The shape value: a fresh draw scaled by how far the cell lies inside the shape.
    double Shape(int i, int j, int k, RandomNumberGenerator& random) const;

private:
    double columnX = 0.5, columnZ = 0.5;
    double anvilHeight = 0.85, shaftConstriction = 0.4;
};

}  // namespace Welkin
