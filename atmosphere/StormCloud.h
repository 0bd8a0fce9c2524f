#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

// What lightning and virga need from the cloud they belong to. A cumulonimbus
// cloud implements it and owns a Thunderstorm made on it.
class StormCloud {
public:
    virtual ~StormCloud() = default;
    // Centre of the cloud's base, in the atmosphere's host frame (y up, metres);
    // it moves with the wind.
    virtual Vector3 GetStormBaseCentre() const = 0;
    // Extent along x, height (base to top) and extent along z, metres.
    virtual Vector3 GetStormSize() const = 0;
    // Where bolts may start, relative to the base centre: the top of every
    // column of the cloud whose top cell is visible.
    virtual void GetLightningOrigins(std::vector<Vector3>& offsets) const = 0;
    // Light of a discharging bolt inside the cloud this frame: where (relative
    // to the base centre), its colour and its intensity ("lightning-light" at
    // the peak of a stroke; 0 when no bolt of the cloud discharges).
    virtual void SetLightningLight(const Vector3& offset, const Vector3& color, double intensity) = 0;
};

}  // namespace Welkin
