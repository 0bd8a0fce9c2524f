#pragma once

#include "atmosphere/Precipitation.h"
#include "atmosphere/StreakQuads.h"

#include <string>

namespace Welkin {

// Rain: nine drop-size classes from 1 to 5 mm, drawn as textured streaks from
// an atlas of five view angles by ten drop oscillations.
class Rain : public Precipitation {
public:
    static constexpr int kViewAngles = 5;
    static constexpr int kOscillations = 10;

    // resourcePath holds "rain/normalized_env_max.txt".
    explicit Rain(const std::string& resourcePath = "");

    double ComputeSizeClasses(double r, std::vector<SizeClass>& out) const override;
    void AppendQuads(const PrecipitationView& view, std::vector<WelkinVertex>& out) const override;

    // The brightness of streak (row, oscillation); 0 when the file was missing.
    double GetNormalizer(int row, int oscillation) const { return normalizers[row][oscillation]; }
    // Sine of the view elevation each row of streak pictures was made for.
    double GetRowSine(int row) const { return rowSines[row]; }

    // Reads at most five lines of at most ten numbers each (further numbers are
    // ignored); false when the file cannot be read (the values stay 0).
    static bool ReadNormalizers(const std::string& path, double out[kViewAngles][kOscillations]);

    // Drop classes of 0.5 mm steps from firstDiameter (mm) for rain or sleet of
    // intensity r: numbers by the drop-size law, fall speeds, and the extinction
    // per metre it returns.
    static double DropClasses(double firstDiameter, int count, double r, double visibilityMultiplier,
                              std::vector<SizeClass>& out);


protected:
    int VariantCount() const override { return kOscillations; }
    int TextureKind() const override;

private:
    double normalizers[kViewAngles][kOscillations] = {};
    double rowSines[kViewAngles] = {};
    StreakQuads streaks;
};

}  // namespace Welkin
