#pragma once

namespace Welkin {

// A horizontal wind blowing between two altitudes.
class WindVolume {
public:
    WindVolume() = default;
    WindVolume(double minAltitude, double maxAltitude, double speed, double direction)
        : minAltitude(minAltitude), maxAltitude(maxAltitude), windSpeed(speed), direction(direction) {}
    virtual ~WindVolume() = default;

    // Exclusive at the bottom, inclusive at the top, so stacked volumes never overlap.
    bool Contains(double altitude) const { return altitude > minAltitude && altitude <= maxAltitude; }

    double minAltitude = 0.0;  // metres
    double maxAltitude = 0.0;  // metres
    double windSpeed = 0.0;    // metres per second
    double direction = 0.0;    // degrees, the way the wind blows toward
};

}  // namespace Welkin
