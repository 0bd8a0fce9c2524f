#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

class BackendApi;

// A far cumulus cloud drawn as one textured quad: an image of the cloud as
// seen from the camera, made again when the view round the cloud has turned
// by a pixel's angle (or when the cloud changed), within a per-frame budget
// shared by all clouds. The image belongs to the back-end; the imposter
// releases it with itself.
class CloudImposter {
public:
    explicit CloudImposter(const BackendApi& api);
    ~CloudImposter();
    CloudImposter(const CloudImposter&) = delete;
    CloudImposter& operator=(const CloudImposter&) = delete;

    // A cloud of angular size `angularSize` (radians) is drawn from its image
    // when a texel of the image covers no less than a pixel of the view.
    static bool Wanted(double angularSize, int textureDimension, double pixelAngle);
    // True when the image is missing, forced, or was made from a direction
    // (cloud to camera, unit vector) more than a pixel's angle away.
    bool NeedsUpdate(const Vector3& direction, double pixelAngle) const;
    // Records the direction the image was made from.
    void Updated(const Vector3& direction);
    void Force() { forced = true; }
    bool HasImage() const { return valid; }

    // The image's render texture (made on first use); null when it cannot be.
    void* Target(int dimension);
    int Dimension() const { return dimension; }

    static int LiveCount();

private:
    const BackendApi& api;
    void* target = nullptr;
    int dimension = 0;
    Vector3 madeFrom;
    bool valid = false;
    bool forced = false;
};

}  // namespace Welkin
