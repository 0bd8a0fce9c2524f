/*
 * Holds the weather and observer state the sky reads each frame: location, time, air clarity, wind
 * volumes, owned cloud layers, precipitation and fog. SetTime stores a time, marks it changed and
 * notes the timer reading. The change flag clears when SetLastAppliedTime is called. Advance looks
 * up the wind at each cloud layer's base altitude, moves the layer by it and then updates its fade
 * with one shared timer reading.
 */
#include "atmosphere/AtmosphericConditions.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

// The handle counter is shared by every conditions object. Because it is pre-incremented from 0,
// handles start at 1, leaving 0 free to mean that no layer was added.
int AtmosphericConditions::nextCloudLayerHandle = 0;

AtmosphericConditions::AtmosphericConditions() : location(Location::FromConfiguration()) {}

AtmosphericConditions::~AtmosphericConditions() = default;

void AtmosphericConditions::SetLocation(const Location& l) { location = l; }

void AtmosphericConditions::SetTime(const LocalTime& time) {
    localTime = time;
    timeChanged = true;
    // The reading comes from whichever timer is current, so the stored time relates to the same
    // clock that Advance uses.
    timeSetMs = timer->GetMilliseconds();
}

// A null timer points back at the member clock, so the timer pointer is never null.
void AtmosphericConditions::SetMillisecondTimer(const MillisecondTimer* t) { timer = t ? t : &defaultTimer; }

// Volumes are scanned in insertion order and the first one containing the altitude wins, so
// overlapping volumes are resolved by the order they were added.
void AtmosphericConditions::GetWind(double altitude, double& speed, double& direction) const {
    for (const WindVolume& v : windVolumes) {
        if (v.Contains(altitude)) {
            speed = v.windSpeed;
            direction = v.direction;
            return;
        }
    }
    speed = 0.0;
    direction = 0.0;
}

int AtmosphericConditions::AddCloudLayer(std::unique_ptr<CloudLayer> layer) {
    if (!layer) return 0;
    const int handle = ++nextCloudLayerHandle;
    cloudLayers[handle] = std::move(layer);
    return handle;
}

bool AtmosphericConditions::RemoveCloudLayer(int handle) { return cloudLayers.erase(handle) > 0; }

CloudLayer* AtmosphericConditions::GetCloudLayer(int handle) const {
    const auto it = cloudLayers.find(handle);
    return it == cloudLayers.end() ? nullptr : it->second.get();
}

void AtmosphericConditions::SetPrecipitation(int type, double intensity) {
    // NaN is treated as none rather than letting it through the clamp.
    if (!(intensity >= 0.0)) intensity = 0.0;
    intensity = std::min(intensity, kMaxPrecipitationIntensity);
    // Only types 1 to 4 set an entry. Type 0 (none) or any out-of-range type clears every
    // precipitation entry at once.
    if (type >= kRain && type <= kSleet) {
        precipitation[type] = intensity;
    } else {
        precipitation.clear();
    }
}

void AtmosphericConditions::Advance(double dtSeconds, const Vector3& eastInHost, const Vector3& northInHost) {
    // One timer reading is shared by all layers, so their fades advance in step within a call.
    const unsigned int now = timer->GetMilliseconds();
    for (auto& entry : cloudLayers) {
        CloudLayer& layer = *entry.second;
        double speed = 0.0, direction = 0.0;
        GetWind(layer.GetBaseAltitude(), speed, direction);
        // Layers stay still in calm air or when dt is not positive; their fades are still updated
        // below.
        if (speed != 0.0 && dtSeconds > 0.0) {
            // The constant converts degrees to radians. For example, a bearing of 90 at 10 m/s
            // over 2 s gives sin = 1 and cos = 0, moving the layer 20 along east.
            const double a = direction * 0.0174532925;
            // Wind direction is a compass bearing: 0 toward north, 90 toward east.
            layer.Move(eastInHost * (std::sin(a) * speed * dtSeconds) +
                       northInHost * (std::cos(a) * speed * dtSeconds));
        }
        layer.UpdateFade(now);
    }
}

}  // namespace Welkin
