#pragma once

#include "atmosphere/Precipitation.h"
#include "atmosphere/StreakQuads.h"

namespace Welkin {

// Sleet: six drop-size classes from 0.5 to 3 mm, drawn as half-transparent
// streaks from one row of ten pictures.
class Sleet : public Precipitation {
public:
    static constexpr int kOscillations = 10;

    Sleet();

    double ComputeSizeClasses(double r, std::vector<SizeClass>& out) const override;
    void AppendQuads(const PrecipitationView& view, std::vector<WelkinVertex>& out) const override;

protected:
    int VariantCount() const override { return kOscillations; }
    int TextureKind() const override;

private:
    StreakQuads streaks;
};

}  // namespace Welkin
