/*
 * Places each cloud with x and z uniform over the positions that keep its footprint inside the
 * box, and its base uniform over the box's full height, without checking other clouds.
 */
#include "atmosphere/CloudDistributorRandomFast.h"

#include "atmosphere/Cloud.h"
#include "atmosphere/RandomNumberGenerator.h"

namespace Welkin {

bool CloudDistributorRandomFast::Place(Cloud& cloud, RandomNumberGenerator& random) {
    const Vector3 size = cloud.GetExtent();
    auto within = [&random](double lo, double hi) {
        // A cloud wider than the box sits at its middle.
        if (hi < lo) return (lo + hi) / 2.0;
        return lo + random.UniformRandomDouble() * (hi - lo);
    };
    // E.g. a 0..1000 box and a 200 m cloud give x in 100..900.
    const double x = within(minCorner.x + size.x / 2.0, maxCorner.x - size.x / 2.0);
    const double z = within(minCorner.z + size.z / 2.0, maxCorner.z - size.z / 2.0);
    const double y = within(minCorner.y, maxCorner.y);
    SetCloudPosition(cloud, Vector3(x, y, z));
    return true;
}

}  // namespace Welkin
