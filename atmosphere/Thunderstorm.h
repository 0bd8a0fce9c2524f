#pragma once

#include "atmosphere/LightningBolt.h"
#include "atmosphere/LightningSchedule.h"

#include <memory>
#include <vector>

namespace Welkin {

class Atmosphere;
class Lightning;
class RandomNumberGenerator;
class StormCloud;
class Virga;

// The lightning and the rain shaft of one storm cloud. Made when the cloud is
// prepared: each place the cloud offers for a bolt gets one with probability
// "cumulonimbus-lightning-density"; a bolt reaches from there to the ground.
// One bolt of the cloud discharges at a time (LightningSchedule), lighting
// the cloud with "lightning-light" while "cumulonimbus-illuminate-from-lightning"
// is on. Registers its bolts and shaft with the atmosphere for drawing and
// takes them back when it goes.
class Thunderstorm {
public:
    Thunderstorm(Atmosphere* atmosphere, StormCloud& cloud, RandomNumberGenerator& random);
    ~Thunderstorm();
    Thunderstorm(const Thunderstorm&) = delete;
    Thunderstorm& operator=(const Thunderstorm&) = delete;

    // Brings the discharges to now; true while a bolt of this cloud discharges.
    bool Update(unsigned nowMs);

    int BoltCount() const { return static_cast<int>(bolts.size()); }
    const Lightning& Bolt(int i) const { return *bolts[static_cast<std::size_t>(i)]; }
    const LightningSchedule& Schedule() const { return schedule; }
    const Virga* GetVirga() const { return virga.get(); }
    // Bolts shown (brightness above 0) after the last Update.
    int DischargingCount() const;

private:
    Atmosphere* atmosphere;
    StormCloud& cloud;
    RandomNumberGenerator& random;
    LightningParameters parameters;
    LightningSchedule schedule;
    std::vector<std::unique_ptr<Lightning>> bolts;
    std::unique_ptr<Virga> virga;
    bool illuminate = true;
    double lightIntensity = 1e10;
};

}  // namespace Welkin
