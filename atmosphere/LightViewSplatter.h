#pragma once

#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

// Light reaching each particle of a cloud, found by splatting the particles
// into an image seen from the light: the particles are taken nearest the light
// first; each reads the image at its centre and then dims the image under its
// footprint by its opacity times the soft-particle falloff, so it shades the
// particles behind it. The image is made on the CPU: it needs one read per
// particle, which a GPU read-back per particle would turn into a stall.
class LightViewSplatter {
public:
    struct Splat {
        Vector3 position;  // any frame, the same for all
        double radius;
        double opacity;
    };

    // Fraction of the light (0 ... 1) reaching each splat; lightDirection points
    // from the cloud toward the light.
    std::vector<double> Transmittance(const std::vector<Splat>& splats, const Vector3& lightDirection);

    // Image side used by the last call (pixels).
    int LastImageSize() const { return size; }

    // The soft-object falloff at normalised radius r (1 at the centre, 0 from r = 1).
    static double Falloff(double r);

private:
    int size = 0;
    std::vector<float> image;
};

}  // namespace Welkin
