#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

class Cloud;
class RandomNumberGenerator;

// Places the clouds of a layer inside the layer's box: x and z of a cloud's
// centre and the altitude of its base.
class CloudDistributor {
public:
    virtual ~CloudDistributor() = default;
    // The layer box and the cloud grid's cell size.
    virtual void Init(const Vector3& minimum, const Vector3& maximum, double cellSize) {
        minCorner = minimum;
        maxCorner = maximum;
        centre = (minimum + maximum) * 0.5;
        cell = cellSize;
    }
    // Sets the cloud's position and its offset from the layer's base centre;
    // false when there is no room for it.
    virtual bool Place(Cloud& cloud, RandomNumberGenerator& random) = 0;

    const Vector3& GetMinimum() const { return minCorner; }
    const Vector3& GetMaximum() const { return maxCorner; }

protected:
    // Gives the cloud its position (centre x and z, base y).
    void SetCloudPosition(Cloud& cloud, const Vector3& position) const;

    Vector3 minCorner, maxCorner, centre;
    double cell = 1.0;
};

}  // namespace Welkin
