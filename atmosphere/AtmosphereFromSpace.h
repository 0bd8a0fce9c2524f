#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/Basis.h"
#include "atmosphere/Vector3.h"

#include <vector>

namespace Welkin {

class BackendApi;

// The air seen from above its top: a glowing band along the earth's limb,
// between the limb of the solid earth and the limb of the air shell, lit where
// the sun shines on it. It fades in over "atmosphere-fade-distance" below the
// top of the atmosphere, where the sky dome stops being what one sees.
class AtmosphereFromSpace {
public:
    AtmosphereFromSpace(const BackendApi& api, const Basis& basis, double atmosphereHeight, double scaleHeight);
    ~AtmosphereFromSpace();
    AtmosphereFromSpace(const AtmosphereFromSpace&) = delete;
    AtmosphereFromSpace& operator=(const AtmosphereFromSpace&) = delete;

    // 0 below (height - fade), 1 from the top of the atmosphere up, linear between.
    static double Visibility(double altitude, double atmosphereHeight, double fadeDistance);
    // Angles below the horizontal of the earth's limb and of the air shell's
    // limb seen from an altitude (radians; the shell's is 0 while inside it).
    static double EarthLimbDip(double altitude, double earthRadius);
    static double ShellLimbDip(double altitude, double earthRadius, double atmosphereHeight);

    // The band's vertices for an observer altitude and the sun's direction
    // (host frame, camera-relative at the given distance), drawn as
    // segments x lateral x vertical quads (4 vertices each).
    std::vector<WelkinVertex> BuildBand(double altitude, const Vector3& sunDirection, double distance) const;
    int QuadCount() const { return segments * lateral * vertical; }

    // Draws the band with the camera's rotation-only view-projection (column
    // vectors, row-major) when the observer is high enough; false when nothing
    // was drawn.
    bool Draw(double altitude, const Vector3& sunDirection, const Vector3& topColor, const double modelViewProj[16]);

private:
    const BackendApi& api;
    Basis basis;
    double earthRadius = 6371000.0;
    double atmosphereHeight;
    double scaleHeight;
    int segments = 8, lateral = 32, vertical = 16;
    double brightness = 1.0, fadeDistance = 50000.0;
    bool enableShader = true, shadowFromEarth = true;

    void* shader = nullptr;
    bool shaderTried = false;
    void* buffer = nullptr;
};

}  // namespace Welkin
