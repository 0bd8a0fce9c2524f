#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

class RandomNumberGenerator;

// The shape and look of lightning, from the "lightning-..." keys.
struct LightningParameters {
    double initialThickness = 3.0;
    int maxSegmentsPerBranch = 30;
    double maxSegmentLength = 50.0;
    double maxSegmentAngle = 50.0;  // degrees
    double maxBranchProbability = 0.15;
    double minBranchThickness = 0.3;
    double maxBranchThickness = 0.5;
    double thicknessReduction = 0.8;
    unsigned maxDischargePeriodMs = 20000;
    unsigned dischargeMs = 500;
    double glowWidth = 1.5;
    double color[4] = {1, 1, 1, 1};
    double glowColor[4] = {0.6, 0.6, 1, 1};

    static LightningParameters FromConfiguration();
};

// One polyline of a bolt with its thickness (metres).
struct LightningBranch {
    double thickness = 0.0;
    std::vector<Vector3> points;
};

// A bolt is built once, as a tree of polylines: the main channel from the
// origin down to the ground, with branches (and branches of branches) that
// start more often the lower the channel has come.
class LightningBolt {
public:
    // origin: where the bolt leaves the cloud (host frame, y up); height: how
    // far below it the ground lies. The first branch is the main channel.
    static std::vector<LightningBranch> Build(const Vector3& origin, double height, const LightningParameters& p,
                                              RandomNumberGenerator& random);
    // Points of one bolt, branches included: each branch may branch again,
    // so many segments at a high probability would grow without end.
    static constexpr int kMaximumPoints = 50000;

private:
    static void Branch(const Vector3& origin, double height, const Vector3& start, double thickness, int count,
                       double theta, double phi, const LightningParameters& p, RandomNumberGenerator& random,
                       std::vector<LightningBranch>& out, int& pointsLeft);
};

}  // namespace Welkin
