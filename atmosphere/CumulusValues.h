#pragma once

namespace Welkin {

// The per-type values of a cumulus layer (read with its key prefix) that its
// clouds are made with.
struct CumulusValues {
    double voxelDimension = 0.0;  // cell size v, metres
    double extinctionProbability = 0.0;
    double transitionProbability = 0.0;
    double vaporProbability = 0.0;
    double initialVaporProbability = 0.0;
    int initialEvolve = 0;
    int timeStepInterval = 0;  // whole seconds
    double dropletSize = 0.0;
    double waterContent = 0.0;
    double albedo = 0.0;
    double dropletsPerCubicCm = 0.0;
};

}  // namespace Welkin
