/*
 * Grows a random bolt as a tree of polylines. Build walks the main channel down from the origin in
 * random steps until it has descended height or reached the segment cap. After each step it may
 * start a branch, with a chance that rises with the depth reached. Branch grows a thinner polyline
 * that follows its parent's heading and may recurse. All branches share one points budget, passed
 * by reference, which bounds the whole tree.
 */
#include "atmosphere/LightningBolt.h"

#include "atmosphere/Configuration.h"
#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
// Radians per degree, used to convert the configured angle.
constexpr double kDegree = 0.017453292519943295;
// A channel never has more points than this, whatever the keys say (a zero
// segment length would otherwise never reach the ground).
constexpr int kMaxMainSegments = 10000;

double Within(RandomNumberGenerator& random, double centre, double spread) {
    return centre + (random.UniformRandomDouble() * 2.0 - 1.0) * spread;
}

// theta tilts the step away from straight down and phi turns it about the vertical. y is -length
// cos theta, so any |theta| under 90 degrees moves downward; the default 50 keeps it there.
Vector3 Step(double length, double theta, double phi) {
    return {length * std::sin(theta) * std::cos(phi), -length * std::cos(theta), -length * std::sin(theta) * std::sin(phi)};
}
}  // namespace

LightningParameters LightningParameters::FromConfiguration() {
    LightningParameters p;
    Configuration::Get("lightning-initial-thickness", p.initialThickness);
    Configuration::GetWithin("lightning-max-segments-per-branch", p.maxSegmentsPerBranch, 0, 1000);
    Configuration::Get("lightning-max-segment-length", p.maxSegmentLength);
    Configuration::Get("lightning-max-segment-angle", p.maxSegmentAngle);
    Configuration::GetWithin("lightning-max-branch-probability", p.maxBranchProbability, 0.0, 1.0);
    Configuration::Get("lightning-min-branch-thickness", p.minBranchThickness);
    Configuration::Get("lightning-max-branch-thickness", p.maxBranchThickness);
    Configuration::Get("lightning-thickness-reduction", p.thicknessReduction);
    // The millisecond keys are read as ints and then floored, the discharge at 1 ms so the
    // schedule never divides by zero.
    int period = static_cast<int>(p.maxDischargePeriodMs), discharge = static_cast<int>(p.dischargeMs);
    Configuration::Get("lightning-max-discharge-period", period);
    Configuration::Get("lightning-discharge-ms", discharge);
    p.maxDischargePeriodMs = static_cast<unsigned>(std::max(0, period));
    p.dischargeMs = static_cast<unsigned>(std::max(1, discharge));
    Configuration::Get("lightning-glow-width", p.glowWidth);
    const char* channels[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        Configuration::Get(std::string("lightning-color-") + channels[i], p.color[i]);
        Configuration::Get(std::string("lightning-glow-color-") + channels[i], p.glowColor[i]);
    }
    return p;
}

std::vector<LightningBranch> LightningBolt::Build(const Vector3& origin, double height, const LightningParameters& p,
                                                  RandomNumberGenerator& random) {
    std::vector<LightningBranch> out(1);
    out[0].thickness = p.initialThickness;
    out[0].points.push_back(origin);
    // A non-positive or NaN height leaves the main channel as just the origin.
    if (!(height > 0.0)) return out;
    const double maxAngle = p.maxSegmentAngle * kDegree;
    Vector3 last = origin;
    // 50000 - 10000 - 1 = 39999 points remain for branches.
    int pointsLeft = kMaximumPoints - kMaxMainSegments - 1;  // the main channel's are kept aside
    for (int i = 0; i < kMaxMainSegments && origin.y - last.y < height; ++i) {
        const double length = random.UniformRandomDouble() * p.maxSegmentLength;
        const double theta = Within(random, 0.0, maxAngle);
        const double phi = Within(random, 0.0, maxAngle);
        const double previousY = last.y - origin.y;
        last = last + Step(length, theta, phi);
        out[0].points.push_back(last);
        // The chance rises linearly with depth: 0 at the origin, and for example 0.15 x 1000 /
        // 2000 = 0.075 halfway down a 2000 m bolt.
        if (random.UniformRandomDouble() < p.maxBranchProbability * std::fabs(previousY) / height) {
            const double r = random.UniformRandomDouble();
            // With the defaults this gives 0.9 to 1.5 m.
            const double thickness =
                (p.minBranchThickness + r * (p.maxBranchThickness - p.minBranchThickness)) * p.initialThickness;
            // The value is truncated, and a count of 0 makes Branch add nothing.
            const int count = static_cast<int>(random.UniformRandomDouble() * p.maxSegmentsPerBranch);
            // Index kept, not a reference: branching grows the vector.
            Branch(origin, height, last, thickness, count, theta, phi, p, random, out, pointsLeft);
        }
    }
    return out;
}

void LightningBolt::Branch(const Vector3& origin, double height, const Vector3& start, double thickness, int count,
                           double theta, double phi, const LightningParameters& p, RandomNumberGenerator& random,
                           std::vector<LightningBranch>& out, int& pointsLeft) {
    if (count <= 0 || pointsLeft <= 0) return;
    // One point of the shared budget pays for the start point.
    --pointsLeft;
    const std::size_t index = out.size();
    out.push_back(LightningBranch{thickness, {start}});
    const double maxAngle = p.maxSegmentAngle * kDegree;
    Vector3 last = start;
    // The loop stops when this branch's own segments run out, the shared budget is spent, or the
    // branch has passed below ground level.
    while (count > 0 && pointsLeft > 0 && origin.y - last.y <= height) {
        const double length = random.UniformRandomDouble() * p.maxSegmentLength;
        // Angles are drawn around the parent's angles, so the branch keeps roughly its heading.
        const double t = Within(random, theta, maxAngle);
        const double f = Within(random, phi, maxAngle);
        last = last + Step(length, t, f);
        out[index].points.push_back(last);
        --pointsLeft;
        --count;
        if (count > 0 && random.UniformRandomDouble() < p.maxBranchProbability * std::fabs(last.y - origin.y) / height)
            Branch(origin, height, last, thickness * p.thicknessReduction, count, t, f, p, random, out, pointsLeft);
    }
}

}  // namespace Welkin
