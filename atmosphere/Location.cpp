#include "atmosphere/Location.h"

#include "atmosphere/Configuration.h"

namespace Welkin {

// Starts from the struct's defaults and lets each of the three configuration keys override its
// field.
Location Location::FromConfiguration() {
    Location l;
    Configuration::Get("default-latitude", l.latitude);
    Configuration::Get("default-longitude", l.longitude);
    Configuration::Get("default-altitude", l.altitude);
    return l;
}

}  // namespace Welkin
