#pragma once

#include "atmosphere/CloudGenerator.h"

namespace Welkin {

// Cumulus sizes from an exponential size spectrum: the number of clouds of
// diameter D per size class of width bandwidth falls as exp(-alpha D). Size
// classes run from the largest down; each yields its whole share before the
// next one starts.
class CloudGeneratorExponential : public CloudGenerator {
public:
    void Reset() override;
    bool Next(RandomNumberGenerator& random, double& width, double& depth, double& height) override;

    void SetAlpha(double a) { alpha = a; }
    void SetChi(double c) { chi = c; }
    void SetBandwidth(double b) { bandwidth = b; }
    void SetBeta(double b) { beta = b; }
    void SetNu(double n) { nu = n; }
    void SetMinSize(double d) { minSize = d; }
    void SetMaxSize(double d) { maxSize = d; }

    // Number of clouds of the size class centred on diameter d.
    double ClassCount(double d) const;
    double CurrentSize() const { return size; }

private:
    double minSize = 0.0, maxSize = 0.0;
    double alpha = 0.0, chi = 1.0, bandwidth = 0.0, beta = 0.0, nu = 1.0;
    double size = 0.0;
    long long made = 0, share = 0;
};

}  // namespace Welkin
