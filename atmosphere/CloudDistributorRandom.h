#pragma once

#include "atmosphere/CloudDistributor.h"

#include <map>
#include <utility>
#include <vector>

namespace Welkin {

// Places clouds on the cells of a horizontal grid over the box so that no two
// overlap: a cloud p cells across (its larger side, rounded up to an even
// number of cells) takes a free centre cell, and the centres
// left for a later cloud s cells across are those at least p/2 + s/2 cells
// (rounded down each) away from it.
//
// The free centres of each size are never listed: a centre is drawn uniformly
// from the size's range and kept when it is free, which is a uniform draw over
// the free ones; after many misses the range is counted out to tell a full one.
class CloudDistributorRandom : public CloudDistributor {
public:
    void Init(const Vector3& minimum, const Vector3& maximum, double cellSize) override;
    bool Place(Cloud& cloud, RandomNumberGenerator& random) override;

    int GridX() const { return nx; }
    int GridZ() const { return nz; }
    // True when a cloud of s cells may have its centre at cell (u, w).
    bool IsFree(int u, int w, int s) const;

private:
    struct Placed {
        int u, w, p;
    };
    int nx = 0, nz = 0;
    int largest = 0;
    static constexpr int kBucket = 16;
    int bucketsX = 0, bucketsZ = 0;
    std::vector<Placed> placed;
    std::vector<std::vector<int>> buckets;
    // The free centres of a size, counted out once the size got crowded; kept
    // and thinned afterwards (centres only ever get taken).
    std::map<int, std::vector<std::pair<int, int>>> crowded;
    // Sizes from this one up have no free centre left (a larger cloud needs more room).
    int fullFrom = 0;
};

}  // namespace Welkin
