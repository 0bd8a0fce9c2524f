#pragma once

#include <memory>

namespace Welkin {

class CloudLayer;

// The layer of a factory code:
// 0 cirrocumulus, 1 cirrus, 2 stratus (infinite), 3 stratus,
// 4 cumulus mediocris, 5 cumulus congestus, 6 cumulonimbus,
// 7 cumulus congestus (infinite), 8 cumulus mediocris (infinite); null otherwise.
std::unique_ptr<CloudLayer> CreateCloudLayer(int code);

}  // namespace Welkin
