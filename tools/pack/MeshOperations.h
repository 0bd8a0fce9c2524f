// Geometry steps of the packer that need no engine: transforms, fitting a
// model to its catalogue size, splitting for 16-bit indices, drawn edges and
// camera-facing plant quads.
#pragma once

#include <array>
#include <string>

#include "MeshData.h"

// Row-major 4x4 affine matrix applied to column vectors (p' = M p).
using Matrix4f = std::array<float, 16>;

Matrix4f IdentityMatrix();
Matrix4f MultiplyMatrices(const Matrix4f& a, const Matrix4f& b);

// Transforms positions with `m` and normals with its inverse transpose
// (renormalised), so non-uniform scales keep shading right.
void TransformSubMesh(PackSubMesh& sub, const Matrix4f& m);

// Scales and moves the mesh so that its bounding box has the given size
// (a zero component keeps that axis' proportion to the others) and its
// origin is the centre of the bottom face. Returns false for a flat or
// empty mesh that cannot be fitted.
bool FitMeshToSize(PackMesh& mesh, const std::array<float, 3>& size);

// Splits every submesh with more than `maxVertices` vertices into several
// that each fit 16-bit indices; primitives are never cut.
void SplitLargeSubMeshes(PackMesh& mesh, std::size_t maxVertices = 65535);

struct PrimitiveRemoval {
    std::size_t degenerate = 0;  // triangles without area: a repeated corner or three corners on a line
    std::size_t broken = 0;      // primitives with a corner that names no vertex, or not finite
    std::size_t Total() const { return degenerate + broken; }
};

// The distance below which two corners count as one point and a corner as
// lying on the opposite edge: a millionth of the model's bounding-box
// diagonal. Far below anything a model draws, far above float rounding.
double DegenerateTolerance(const PackMesh& mesh);

// Removes the primitives that cannot be drawn: corners out of range or not
// finite, and triangles that are truly degenerate at `tolerance` (two
// corners closer than it, or a height under it). Small but real triangles
// stay whatever their size in the file's units. Unused vertices stay.
PrimitiveRemoval RemoveBrokenPrimitives(PackSubMesh& sub, double tolerance);

// The drawn edges of a triangle mesh: boundary edges and edges whose two
// faces meet at more than `creaseDegrees`. Positions that coincide are
// welded first, so split vertices do not make false boundaries.
PackSubMesh ExtractFeatureEdges(const PackMesh& mesh, float creaseDegrees);

// Camera-facing quads: six vertices per quad (triangles bottom-left,
// bottom-right, top-right and top-right, top-left, bottom-left) so that each
// quad can be turned in place about its own centre.
struct BillboardQuad {
    std::array<float, 3> base;  // centre of the bottom edge
    float width = 1;
    float height = 1;
};
PackSubMesh MakeBillboardQuads(const std::vector<BillboardQuad>& quads);
