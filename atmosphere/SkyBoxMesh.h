#pragma once

#include "atmosphere/BackendExports.h"
#include "atmosphere/Basis.h"

#include <vector>

namespace Welkin {

// The sky dome as a cube around the camera: six faces, each a grid of
// resolution x resolution vertices drawn as one triangle strip, all faces
// sharing one index list. Every vertex is raised by the y offset along the
// host's up axis and keeps the cosine of its zenith angle (at least 1e-10) in u.
class SkyBoxMesh {
public:
    SkyBoxMesh(double size, int resolution, double yOffset, const Basis& basis);

    int Resolution() const { return resolution; }
    const std::vector<WelkinVertex>& Face(int face) const { return faces[face]; }
    const std::vector<unsigned>& Indices() const { return indices; }

    // 2 (resolution - 1) (resolution + 1) - 2: rows joined by repeated indices.
    static int IndexCount(int resolution);
    // The angle by which the raised box lowers the horizon: atan2(y offset, size / 2).
    static double HorizonDip(double size, double yOffset);

private:
    int resolution;
    std::vector<WelkinVertex> faces[6];
    std::vector<unsigned> indices;
};

}  // namespace Welkin
