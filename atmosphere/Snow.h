#pragma once

#include "atmosphere/Precipitation.h"

namespace Welkin {

// Snow: six flake classes, the larger ones more numerous, falling at 1 m/s
// (dry) or 2 m/s (wet), drawn as textured flakes that flutter and turn.
class Snow : public Precipitation {
public:
    Snow();

    // Wet snow falls faster and is denser; a change recomputes the classes.
    void SetWet(bool wet);
    bool IsWet() const { return wet; }
    void SetIntensity(double intensity) override;

    double ComputeSizeClasses(double r, std::vector<SizeClass>& out) const override;
    void AppendQuads(const PrecipitationView& view, std::vector<WelkinVertex>& out) const override;

protected:
    int TextureKind() const override;

private:
    bool wet = false;
    bool wetChanged = false;
    double lambda = 1.6;
    double sizeMultiplier = 1.0;
    bool rotate = true;
    Vector3 color{0.8, 0.8, 0.8};
};

}  // namespace Welkin
