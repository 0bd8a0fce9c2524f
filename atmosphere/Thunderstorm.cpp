/*
 * Builds a cloud's bolts and rain shaft on construction and drives them each frame. The
 * constructor reads configuration and asks the cloud for bolt origins, keeping each with some
 * probability. It then registers bolts, shaft and itself with the atmosphere; the destructor
 * undoes that registration. Update asks the schedule which bolt discharges, sets every bolt's
 * brightness and passes the flash to the cloud as light.
 */
#include "atmosphere/Thunderstorm.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Lightning.h"
#include "atmosphere/RandomNumberGenerator.h"
#include "atmosphere/StormCloud.h"
#include "atmosphere/Virga.h"

#include <algorithm>

namespace Welkin {

// parameters is declared before schedule, so it is filled before the schedule is built from its
// values.
Thunderstorm::Thunderstorm(Atmosphere* a, StormCloud& c, RandomNumberGenerator& r)
    : atmosphere(a),
      cloud(c),
      random(r),
      parameters(LightningParameters::FromConfiguration()),
      schedule(parameters.dischargeMs, parameters.maxDischargePeriodMs) {
    double density = 0.1;
    Configuration::Get("cumulonimbus-lightning-density", density);
    Configuration::Get("cumulonimbus-illuminate-from-lightning", illuminate);
    Configuration::Get("lightning-light", lightIntensity);
    std::vector<Vector3> origins;
    cloud.GetLightningOrigins(origins);
    const Vector3 base = cloud.GetStormBaseCentre();
    for (const Vector3& offset : origins) {
        // Each origin is kept with probability density: with 0.1, about one in ten gets a bolt.
        if (random.UniformRandomDouble() >= density) continue;
        // The ground lies at height 0 of the host frame.
        const double height = base.y + offset.y;
        bolts.push_back(std::make_unique<Lightning>(atmosphere, cloud, offset,
                                                    LightningBolt::Build(offset, height, parameters, random), parameters));
    }
    const Vector3 size = cloud.GetStormSize();
    // The shaft hangs from the base centre and its width is 0.4 of the smaller horizontal extent:
    // 1600 m for a 4000 m cell.
    virga = std::make_unique<Virga>(atmosphere, cloud, Vector3(), 0.4 * std::min(size.x, size.z));
    // Without an atmosphere nothing is registered, and the destructor likewise skips removal.
    if (atmosphere) {
        for (auto& bolt : bolts) atmosphere->AddSortedDrawable(bolt.get());
        atmosphere->AddSortedDrawable(virga.get());
        atmosphere->AddThunderstorm(this);
    }
}

Thunderstorm::~Thunderstorm() {
    if (atmosphere) {
        // Runs before the members are destroyed, so the atmosphere is not left holding pointers to
        // the freed bolts or shaft.
        atmosphere->RemoveThunderstorm(this);
        for (auto& bolt : bolts) atmosphere->RemoveSortedDrawable(bolt.get());
        atmosphere->RemoveSortedDrawable(virga.get());
    }
}

bool Thunderstorm::Update(unsigned nowMs) {
    const int current = schedule.Update(nowMs, BoltCount(), random);
    const double flash = current >= 0 ? LightningSchedule::Flash(schedule.Progress(nowMs)) : 0.0;
    // Every bolt but the current one is set to zero, so at most one shows.
    for (int i = 0; i < BoltCount(); ++i) bolts[static_cast<std::size_t>(i)]->SetBrightness(i == current ? flash : 0.0);
    const double* g = parameters.glowColor;
    const Vector3 at = current >= 0 ? bolts[static_cast<std::size_t>(current)]->GetOrigin() - cloud.GetStormBaseCentre()
                                    : Vector3();
    // The offset is zero when no bolt discharges. Intensity is 0 then, or whenever lighting from
    // lightning is off.
    cloud.SetLightningLight(at, Vector3(g[0], g[1], g[2]), illuminate ? lightIntensity * flash : 0.0);
    return current >= 0;
}

int Thunderstorm::DischargingCount() const {
    return static_cast<int>(std::count_if(bolts.begin(), bolts.end(),
                                          [](const std::unique_ptr<Lightning>& b) { return b->GetBrightness() > 0.0; }));
}

}  // namespace Welkin
