/*
 * Builds the sky cube's geometry on the CPU. The constructor fills six vertex grids, one per face,
 * and one triangle-strip index list. Every face can use that one list because all faces share the
 * same n x n layout. The static helpers give the index count and the horizon dip, so callers can
 * size draws without a mesh.
 */
#include "atmosphere/SkyBoxMesh.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

// Each of the n - 1 strips takes 2n indices, and each of the n - 2 joins adds two repeated
// indices: 2n(n - 1) + 2(n - 2) = 2n² - 4, so n = 3 gives 14.
int SkyBoxMesh::IndexCount(int n) { return n < 2 ? 0 : 2 * (n - 1) * (n + 1) - 2; }

double SkyBoxMesh::HorizonDip(double size, double yOffset) { return std::atan2(yOffset, size / 2.0); }

SkyBoxMesh::SkyBoxMesh(double size, int n, double yOffset, const Basis& basis) : resolution(std::max(2, n)) {
    // The clamped value replaces the argument, so a resolution below 2 still builds a 2 x 2 grid
    // per face.
    n = resolution;
    const double h = size / 2.0;
    const Vector3 up = basis.Up();
    // Each face: its centre direction and two axes spanning it (host frame).
    const Vector3 centre[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vector3 axisU[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    const Vector3 axisV[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        std::vector<WelkinVertex>& out = faces[f];
        out.reserve(static_cast<std::size_t>(n) * n);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // s and t run from -1 to 1 across the face, so the first and last columns and rows
                // land on the cube's edges.
                const double s = -1.0 + 2.0 * i / (n - 1), t = -1.0 + 2.0 * j / (n - 1);
                const Vector3 p = (centre[f] + axisU[f] * s + axisV[f] * t) * h + up * yOffset;
                // Vertices at or below the horizon get 1e-10 instead of zero or a negative cosine.
                const double cosZenith = std::max(1e-10, p.Normalized().Dot(up));
                out.push_back(WelkinVertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                                           1.0f, static_cast<float>(cosZenith), 0.0f, 1, 1, 1, 1});
            }
        }
    }
    indices.reserve(IndexCount(n));
    for (int row = 0; row + 1 < n; ++row) {
        // With the index pushed after the previous row, the repeated pair makes degenerate
        // triangles that link two strips into one.
        if (row > 0) indices.push_back(static_cast<unsigned>(row * n));  // repeat: joins the rows
        for (int i = 0; i < n; ++i) {
            indices.push_back(static_cast<unsigned>(row * n + i));
            indices.push_back(static_cast<unsigned>((row + 1) * n + i));
        }
        if (row + 2 < n) indices.push_back(static_cast<unsigned>((row + 1) * n + n - 1));
    }
}

}  // namespace Welkin
