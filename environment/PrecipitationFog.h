// The scene fog while rain, snow or sleet falls in the simulated sky: the
// precipitation's extinction takes over from the scene's own fog, so that the
// scene fades into the rain as the sky does; the scene's fog comes back when
// the precipitation stops.
#pragma once

struct SceneFogChoice {
    enum Mode { kNone = 0, kExponential = 1, kExponentialSquared = 2 };
    Mode mode = kNone;
    float r = 1, g = 1, b = 1;
    float density = 0;
    bool operator==(const SceneFogChoice& o) const {
        return mode == o.mode && r == o.r && g == o.g && b == o.b && density == o.density;
    }
    bool operator!=(const SceneFogChoice& o) const { return !(*this == o); }
};

// sceneFog: the scene's own fog (exponential squared when on);
// precipitationDensity: the atmosphere's extinction per metre (0 when none or
// when the sky is not simulated); r, g, b: the sky's fog colour.
SceneFogChoice ChoosePrecipitationFog(const SceneFogChoice& sceneFog, double precipitationDensity, double r, double g,
                                      double b);

// The choice as the scene is given it. Fog that is off carries no density:
// the shader programs read the density whatever the mode, so a density left
// over from a slider moved while fog was off would still whiten the scene.
SceneFogChoice FogAsDrawn(const SceneFogChoice& fog);
