#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/LightningBolt.h"
#include "atmosphere/SortedDrawable.h"

#include <vector>

namespace Welkin {

class Atmosphere;
class StormCloud;

// One bolt of a storm cloud: built once, shown while its cloud's schedule
// picks it, drawn as a core in the lightning colour inside a glow.
class Lightning : public SortedDrawable {
public:
    // offset: where the bolt leaves the cloud, relative to the cloud's base centre.
    Lightning(Atmosphere* atmosphere, const StormCloud& cloud, const Vector3& offset,
              std::vector<LightningBranch> branches, const LightningParameters& parameters);

    // brightness 0 hides the bolt.
    void SetBrightness(double b) { brightness = b; }
    double GetBrightness() const { return brightness; }
    const std::vector<LightningBranch>& GetBranches() const { return branches; }
    Vector3 GetOrigin() const;

    bool IsSorted() const override { return brightness > 0.0; }
    Vector3 GetPosition() const override { return GetOrigin(); }
    bool Cull(const Vector3&) override { return brightness <= 0.0; }
    void Draw() override;

    // The glow and core quads (atmosphere frame) for a camera position and a
    // pixel size in radians.
    void AppendQuads(const Vector3& camera, double pixelAngle, std::vector<WelkinVertex>& glow,
                     std::vector<WelkinVertex>& core) const;

private:
    Atmosphere* atmosphere;
    const StormCloud& cloud;
    Vector3 offset;
    std::vector<LightningBranch> branches;  // points relative to the cloud's base centre
    LightningParameters parameters;
    double brightness = 0.0;
};

}  // namespace Welkin
