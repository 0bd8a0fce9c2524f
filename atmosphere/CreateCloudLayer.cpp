/*
 * Makes a new cloud layer of the kind a code names and marks codes 2, 7 and 8 infinite; any code
 * outside 0 to 8 returns null before any layer is made.
 */
#include "atmosphere/CreateCloudLayer.h"

#include "atmosphere/CirroCumulusCloudLayer.h"
#include "atmosphere/CirrusCloudLayer.h"
#include "atmosphere/CumulonimbusCloudLayer.h"
#include "atmosphere/CumulusCongestusCloudLayer.h"
#include "atmosphere/CumulusMediocrisCloudLayer.h"
#include "atmosphere/StratusCloudLayer.h"

namespace Welkin {

std::unique_ptr<CloudLayer> CreateCloudLayer(int code) {
    std::unique_ptr<CloudLayer> layer;
    switch (code) {
        case 0: layer = std::make_unique<CirroCumulusCloudLayer>(); break;
        case 1: layer = std::make_unique<CirrusCloudLayer>(); break;
        case 2:
        case 3: layer = std::make_unique<StratusCloudLayer>(); break;
        case 4:
        case 8: layer = std::make_unique<CumulusMediocrisCloudLayer>(); break;
        case 5:
        case 7: layer = std::make_unique<CumulusCongestusCloudLayer>(); break;
        case 6: layer = std::make_unique<CumulonimbusCloudLayer>(); break;
        default: return nullptr;
    }
    // Stratus, mediocris and congestus each have two codes that differ only in this flag.
    layer->SetIsInfinite(code == 2 || code == 7 || code == 8);
    return layer;
}

}  // namespace Welkin
