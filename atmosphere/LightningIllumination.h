#pragma once

namespace Welkin {

// The light a discharging bolt throws on the particles of its cloud: a point
// source of radiant intensity I (watts per steradian, "lightning-light") whose
// irradiance I / d² at a distance d is measured against full sunlight, so that
// 1 lights a particle as the sun at noon does. Close to the channel the light
// is held at a few times sunlight: the particle would be white either way.
class LightningIllumination {
public:
    // Irradiance of full sunlight at the ground, W/m².
    static constexpr double kSunlight = 1000.0;
    // The most a particle is lit, in units of full sunlight.
    static constexpr double kMostLight = 4.0;

    // Light reaching a particle `distance` metres from the source, in units of
    // full sunlight; distances under `nearest` count as `nearest` (a particle
    // is no point: the channel never lies closer than about half a cell).
    static double Share(double intensity, double distance, double nearest);
};

}  // namespace Welkin
