#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/SortedDrawable.h"
#include "atmosphere/VirgaShaft.h"

#include <vector>

namespace Welkin {

class Atmosphere;
class StormCloud;

// A rain shaft below a storm cloud: a textured curtain that turns to face the
// camera about its own (wind-bent) axis, densest at the cloud base and fading
// out as its rain evaporates. "cumulonimbus-virga-height" times the cloud's
// height gives its length (never below the ground).
class Virga : public SortedDrawable {
public:
    // offset: the shaft's top relative to the cloud's base centre; width in metres.
    Virga(Atmosphere* atmosphere, const StormCloud& cloud, const Vector3& offset, double width);

    double GetLength() const;
    double GetWidth() const { return width; }
    Vector3 GetTop() const;
    // The shaft's axis (atmosphere frame) with the wind of the conditions.
    std::vector<Vector3> Axis() const;

    Vector3 GetPosition() const override;
    void Draw() override;
    // Quads of the curtain for a camera position and a colour.
    void AppendQuads(const std::vector<Vector3>& axis, const Vector3& camera, const Vector3& color,
                     std::vector<WelkinVertex>& out) const;

private:
    Atmosphere* atmosphere;
    const StormCloud& cloud;
    Vector3 offset;
    double width;
    double heightFactor = 1.3;
    RaindropConstants drops;
};

}  // namespace Welkin
