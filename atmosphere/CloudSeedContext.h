#pragma once

#include "atmosphere/Vector3.h"

#include <string>

namespace Welkin {

class Atmosphere;
class CloudDrawer;
class RandomNumberGenerator;

// What a layer needs to fill itself with clouds.
struct CloudSeedContext {
    RandomNumberGenerator* random = nullptr;
    Atmosphere* atmosphere = nullptr;  // null: storm clouds get no lightning or virga
    CloudDrawer* drawer = nullptr;  // null: clouds are made but never drawn
    std::string resourcePath;       // with a trailing '/'
    Vector3 windVelocity;           // at the layer's base, host frame, metres per second
};

}  // namespace Welkin
