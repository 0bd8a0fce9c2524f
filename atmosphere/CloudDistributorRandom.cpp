/*
 * Keeps a list of placed clouds as grid cells and sizes, indexed by 16-cell buckets, so IsFree
 * checks only clouds in buckets that a conflicting centre could reach. Place first draws up to 64
 * random centres. Once a size misses that often, its free centres are listed and the list is
 * thinned on later calls. A size whose list empties marks itself and every larger size as full.
 * Init must run before Place and resets all of this.
 */
#include "atmosphere/CloudDistributorRandom.h"

#include "atmosphere/Cloud.h"
#include "atmosphere/RandomNumberGenerator.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

void CloudDistributorRandom::Init(const Vector3& minimum, const Vector3& maximum, double cellSize) {
    CloudDistributor::Init(minimum, maximum, cellSize);
    // Only whole cells count: a 10500 m side with 1000 m cells gives 10 cells. A non-positive cell
    // size leaves the grid empty, so every Place fails.
    nx = cell > 0.0 ? static_cast<int>((maxCorner.x - minCorner.x) / cell) : 0;
    nz = cell > 0.0 ? static_cast<int>((maxCorner.z - minCorner.z) / cell) : 0;
    nx = std::max(nx, 0);
    nz = std::max(nz, 0);
    // One more bucket than whole 16-cell blocks, so cell 16 of a 20-cell side falls in bucket 1 of
    // 2.
    bucketsX = nx / kBucket + 1;
    bucketsZ = nz / kBucket + 1;
    placed.clear();
    crowded.clear();
    // One past the largest possible size, so no size counts as full yet.
    fullFrom = std::max(nx, nz) + 1;
    largest = 0;
    buckets.assign(static_cast<std::size_t>(bucketsX) * bucketsZ, {});
}

bool CloudDistributorRandom::IsFree(int u, int w, int s) const {
    // No placed cloud is larger than largest, so a conflicting centre lies within largest/2 + s/2
    // cells. E.g. largest 6 and s 4 around u 20 scan buckets 0 to 1.
    const int reach = largest / 2 + s / 2;
    const int bu0 = std::max(0, (u - reach) / kBucket), bu1 = std::min(bucketsX - 1, (u + reach) / kBucket);
    const int bw0 = std::max(0, (w - reach) / kBucket), bw1 = std::min(bucketsZ - 1, (w + reach) / kBucket);
    for (int bu = bu0; bu <= bu1; ++bu)
        for (int bw = bw0; bw <= bw1; ++bw)
            for (int index : buckets[static_cast<std::size_t>(bu) * bucketsZ + bw]) {
                const Placed& q = placed[index];
                const long long g = q.p / 2 + s / 2;
                const long long du = u - q.u, dw = w - q.w;
                // Only a distance strictly below the two half sizes conflicts: sizes 4 and 6 need
                // 5 cells, so centres 3 and 4 cells apart (25) are just free.
                if (du * du + dw * dw < g * g) return false;
            }
    return true;
}

bool CloudDistributorRandom::Place(Cloud& cloud, RandomNumberGenerator& random) {
    const Vector3 size = cloud.GetExtent();
    // The cloud's size in cells, rounded up to an even number: its centre then
    // keeps at least half its size from every side of the box, so the whole
    // cloud stays inside, and two clouds keep their halves apart.
    const int p = cell > 0.0 ? 2 * static_cast<int>(std::ceil(std::max(size.x, size.z) / (2.0 * cell))) : 0;
    // Sizes 1 ... min(nx, nz) - 1 have centres; anything else has no room.
    if (p < 1 || p >= std::min(nx, nz) || p >= fullFrom) return false;
    // Centres run from p/2 to p/2 + 2o - 1. With nx 10 and p 4 that is cells 2 to 7, which keeps
    // the cloud's half size from both sides.
    const int o = nx / 2 - p / 2, q = nz / 2 - p / 2;
    const int u0 = nx / 2 - o, w0 = nz / 2 - q;
    const int spanU = 2 * o, spanW = 2 * q;
    if (spanU <= 0 || spanW <= 0) return false;
    int u = -1, w = -1;
    auto list = crowded.find(p);
    // Skipped entirely once the size has a crowded list, since that list already holds its exact
    // free centres.
    for (int attempt = 0; attempt < 64 && u < 0 && list == crowded.end(); ++attempt) {
        const int cu = u0 + random.UniformRandomIntRange(0, spanU - 1);
        const int cw = w0 + random.UniformRandomIntRange(0, spanW - 1);
        if (IsFree(cu, cw, p)) u = cu, w = cw;
    }
    if (u < 0) {
        // Crowded: count the free centres out (once per size, then keep them
        // up to date) and draw one of them.
        if (list == crowded.end()) {
            std::vector<std::pair<int, int>> all;
            for (int a = u0; a < u0 + spanU; ++a)
                for (int b = w0; b < w0 + spanW; ++b)
                    if (IsFree(a, b, p)) all.emplace_back(a, b);
            // Built once per size at a cost of one IsFree per candidate centre, spanU times spanW.
            list = crowded.emplace(p, std::move(all)).first;
        } else {
            std::vector<std::pair<int, int>>& kept = list->second;
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [this, p](const std::pair<int, int>& c) { return !IsFree(c.first, c.second, p); }),
                       kept.end());
        }
        const std::vector<std::pair<int, int>>& free = list->second;
        if (free.empty()) {
            // From now on any size from p up is refused without searching.
            fullFrom = std::min(fullFrom, p);
            return false;
        }
        const auto& pick = free[random.UniformRandomIntRange(0, static_cast<int>(free.size()) - 1)];
        u = pick.first, w = pick.second;
    }
    const double x = minCorner.x + u * cell;
    const double z = minCorner.z + w * cell;
    // The base altitude is uniform over the vertical room left under the box top; a cloud taller
    // than the box sits on its floor.
    const double y = minCorner.y + random.UniformRandomDouble() * std::max(0.0, (maxCorner.y - minCorner.y) - size.y);
    SetCloudPosition(cloud, Vector3(x, y, z));
    placed.push_back({u, w, p});
    largest = std::max(largest, p);
    // Clamped like IsFree's bucket range; the bucket stores the cloud's index into placed.
    const int bu = std::min(bucketsX - 1, u / kBucket), bw = std::min(bucketsZ - 1, w / kBucket);
    buckets[static_cast<std::size_t>(bu) * bucketsZ + bw].push_back(static_cast<int>(placed.size()) - 1);
    return true;
}

}  // namespace Welkin
