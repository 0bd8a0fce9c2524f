/*
 * Engine-free geometry steps on PackMesh data, working on submesh arrays of three floats per
 * position and normal and two per texture coordinate. TransformSubMesh is the shared step:
 * FitMeshToSize builds a scale-and-move matrix and applies it to each submesh. SplitLargeSubMeshes
 * regroups primitives into parts with their own vertices. RemoveBrokenPrimitives filters index
 * lists at a tolerance usually taken from DegenerateTolerance. ExtractFeatureEdges and
 * MakeBillboardQuads build new line or quad submeshes. Element ids in elementOfPrimitive follow
 * their primitive through splitting and removal.
 */
#include "MeshOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

Matrix4f IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix4f MultiplyMatrices(const Matrix4f& a, const Matrix4f& b) {
    Matrix4f r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            // Entry (i, j) is row i of a times column j of b, so the product applies b first and
            // then a to a column vector: (a b) p = a (b p).
            for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = sum;
        }
    return r;
}

namespace {

// Inverse transpose of the upper 3x3 part: the cofactor matrix divided by
// the determinant. The length is renormalised afterwards, but the sign of
// the determinant is not a matter of length: without it a mirroring
// transform (negative determinant) would turn every normal inwards.
std::array<float, 9> NormalMatrix(const Matrix4f& m) {
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9], i = m[10];
    std::array<float, 9> n = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                              -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                              b * f - c * e, -(a * f - c * d), a * e - b * d};
    // Row one of the cofactor matrix dotted with row one of m gives the determinant. The division
    // by it is left out because Normalise rescales afterwards, so only its sign is applied.
    const float determinant = a * n[0] + b * n[1] + c * n[2];
    if (determinant < 0)
        for (float& value : n) value = -value;
    return n;
}

void Normalise(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero-length vector stays zero instead of being divided by zero.
    if (length > 0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

}  // namespace

void TransformSubMesh(PackSubMesh& sub, const Matrix4f& m) {
    for (std::size_t v = 0; v + 2 < sub.positions.size(); v += 3) {
        float* p = &sub.positions[v];
        const float x = p[0], y = p[1], z = p[2];
        // Only the top three rows are used, as for an affine matrix, and m[3], m[7] and m[11] add
        // the translation.
        p[0] = m[0] * x + m[1] * y + m[2] * z + m[3];
        p[1] = m[4] * x + m[5] * y + m[6] * z + m[7];
        p[2] = m[8] * x + m[9] * y + m[10] * z + m[11];
    }
    const std::array<float, 9> n = NormalMatrix(m);
    // Normals take no translation and are brought back to unit length after the transform.
    for (std::size_t v = 0; v + 2 < sub.normals.size(); v += 3) {
        float* p = &sub.normals[v];
        const float x = p[0], y = p[1], z = p[2];
        p[0] = n[0] * x + n[1] * y + n[2] * z;
        p[1] = n[3] * x + n[4] * y + n[5] * z;
        p[2] = n[6] * x + n[7] * y + n[8] * z;
        Normalise(p);
    }
    // A mirroring transform turns the faces inside out; restore the winding.
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    // Swapping the last two corners of each triangle reverses its winding. Line lists have no
    // winding and are left alone.
    if (det < 0 && !sub.lines)
        for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) std::swap(sub.indices[t + 1], sub.indices[t + 2]);
}

bool FitMeshToSize(PackMesh& mesh, const std::array<float, 3>& size) {
    const Bounds3 bounds = mesh.ComputeBounds();
    if (bounds.Empty()) return false;
    float scale[3];
    float uniform = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = bounds.Size(axis);
        // An axis with no requested size, or with zero extent, gets 0 for now and is filled in
        // below.
        scale[axis] = (size[axis] > 0 && extent > 0) ? size[axis] / extent : 0;
        // The first axis with a real scale becomes the fallback for the others, e.g. size {0, 3,
        // 0} on a model 2 high gives scale 1.5 on all three axes.
        if (scale[axis] > 0 && uniform == 0) uniform = scale[axis];
    }
    // No axis could be scaled, because no size was given or the mesh is flat along every given
    // axis.
    if (uniform == 0) return false;
    for (float& s : scale)
        if (s == 0) s = uniform;
    // The anchor is the centre in X and Z but the bottom in Y, so after the move the model stands
    // on y = 0 above the origin.
    const float centre[3] = {(bounds.min[0] + bounds.max[0]) / 2, bounds.min[1], (bounds.min[2] + bounds.max[2]) / 2};
    // The translation is -centre * scale per axis, so each coordinate becomes scale * (x - centre)
    // and the anchor lands on the origin.
    Matrix4f m = {scale[0], 0, 0, -centre[0] * scale[0],
                  0, scale[1], 0, -centre[1] * scale[1],
                  0, 0, scale[2], -centre[2] * scale[2],
                  0, 0, 0, 1};
    for (PackSubMesh& sub : mesh.subMeshes) TransformSubMesh(sub, m);
    return true;
}

void SplitLargeSubMeshes(PackMesh& mesh, std::size_t maxVertices) {
    std::vector<PackSubMesh> result;
    for (PackSubMesh& sub : mesh.subMeshes) {
        // Submeshes within the limit are moved across unchanged and keep their place.
        if (sub.VertexCount() <= maxVertices) {
            result.push_back(std::move(sub));
            continue;
        }
        const std::size_t corners = sub.lines ? 2 : 3;
        // Normals and uvs are copied only when they hold exactly one entry per vertex; otherwise
        // the parts get none.
        const bool hasNormals = sub.normals.size() == sub.positions.size();
        const bool hasUvs = sub.uvs.size() / 2 == sub.VertexCount();
        // remap gives each old vertex its index in the current part, or -1 when it has not been
        // copied yet. touched lists the entries that were set, so a new part resets only those
        // instead of the whole table.
        std::vector<std::int64_t> remap(sub.VertexCount(), -1);
        std::vector<std::size_t> touched;
        PackSubMesh part;
        auto startPart = [&]() {
            part = PackSubMesh();
            part.material = sub.material;
            part.lines = sub.lines;
            for (std::size_t v : touched) remap[v] = -1;
            touched.clear();
        };
        startPart();
        for (std::size_t p = 0; p + corners <= sub.indices.size(); p += corners) {
            // The corners that would be new are counted first, so a primitive that does not fit
            // moves whole to a fresh part. A primitive that repeats an uncopied vertex counts it
            // twice, which can only start a part early.
            std::size_t fresh = 0;
            for (std::size_t c = 0; c < corners; ++c)
                if (remap[sub.indices[p + c]] < 0) ++fresh;
            if (part.VertexCount() + fresh > maxVertices) {
                result.push_back(std::move(part));
                startPart();
            }
            for (std::size_t c = 0; c < corners; ++c) {
                const std::uint32_t old = sub.indices[p + c];
                if (remap[old] < 0) {
                    // The new vertex takes the next index in the part, and its position, normal
                    // and uv are appended in that same order.
                    remap[old] = static_cast<std::int64_t>(part.VertexCount());
                    touched.push_back(old);
                    part.positions.insert(part.positions.end(), &sub.positions[old * 3], &sub.positions[old * 3] + 3);
                    if (hasNormals)
                        part.normals.insert(part.normals.end(), &sub.normals[old * 3], &sub.normals[old * 3] + 3);
                    if (hasUvs) part.uvs.insert(part.uvs.end(), &sub.uvs[old * 2], &sub.uvs[old * 2] + 2);
                }
                part.indices.push_back(static_cast<std::uint32_t>(remap[old]));
            }
            if (p / corners < sub.elementOfPrimitive.size()) part.elementOfPrimitive.push_back(sub.elementOfPrimitive[p / corners]);
        }
        // The last part is kept only if it received primitives, and the oversized submesh is
        // replaced in order by its parts.
        if (!part.indices.empty()) result.push_back(std::move(part));
    }
    mesh.subMeshes = std::move(result);
}

double DegenerateTolerance(const PackMesh& mesh) {
    const Bounds3 bounds = mesh.ComputeBounds();
    if (bounds.Empty()) return 0;
    double diagonalSquared = 0;
    for (int axis = 0; axis < 3; ++axis) diagonalSquared += double(bounds.Size(axis)) * bounds.Size(axis);
    // E.g. a 30 x 40 x 0 box has diagonal 50, giving a tolerance of 5e-5 in the model's units.
    return 1e-6 * std::sqrt(diagonalSquared);
}

PrimitiveRemoval RemoveBrokenPrimitives(PackSubMesh& sub, double tolerance) {
    const std::size_t corners = sub.lines ? 2 : 3;
    const std::size_t vertexCount = sub.VertexCount();
    std::vector<std::uint32_t> kept;
    kept.reserve(sub.indices.size());
    // Element ids follow their primitives.
    const bool withElements = !sub.elementOfPrimitive.empty();
    std::vector<std::uint32_t> keptElements;
    if (withElements) keptElements.reserve(sub.elementOfPrimitive.size());
    PrimitiveRemoval removal;
    const double toleranceSquared = tolerance * tolerance;
    for (std::size_t p = 0; p + corners <= sub.indices.size(); p += corners) {
        bool inRange = true;
        // An index at or past the vertex count makes the primitive broken, and this is checked
        // before any position is read.
        for (std::size_t c = 0; c < corners; ++c) inRange = inRange && sub.indices[p + c] < vertexCount;
        if (!inRange) {
            ++removal.broken;
            continue;
        }
        if (corners == 3) {
            // In double precision: the corners are floats, their differences
            // and the cross product of a large model would lose the detail.
            double q[3][3];
            bool finite = true;
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) {
                    q[c][k] = sub.positions[sub.indices[p + c] * 3 + k];
                    finite = finite && std::isfinite(q[c][k]);
                }
            if (!finite) {
                ++removal.broken;
                continue;
            }
            double edgeSquared[3];
            for (int c = 0; c < 3; ++c) {
                const double* a = q[c];
                const double* b = q[(c + 1) % 3];
                edgeSquared[c] = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]);
            }
            const double u[3] = {q[1][0] - q[0][0], q[1][1] - q[0][1], q[1][2] - q[0][2]};
            const double v[3] = {q[2][0] - q[0][0], q[2][1] - q[0][1], q[2][2] - q[0][2]};
            // n is the cross product of two edges from corner 0, so its length is twice the
            // triangle's area.
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double doubleAreaSquared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
            const double longestSquared = std::max({edgeSquared[0], edgeSquared[1], edgeSquared[2]});
            const double shortestSquared = std::min({edgeSquared[0], edgeSquared[1], edgeSquared[2]});
            // height over the longest edge = 2 * area / longest edge
            const bool repeatedCorner = shortestSquared <= toleranceSquared;
            // Squares avoid square roots: height <= tolerance becomes (2 area)^2 <= tolerance^2 *
            // longest^2. E.g. corners (0,0,0), (10,0,0) and (5,1e-5,0) at tolerance 5e-5 give a
            // doubled area of 1e-4 and a height of 1e-5, so the triangle is dropped.
            const bool onALine = doubleAreaSquared <= toleranceSquared * longestSquared;
            if (repeatedCorner || onALine || doubleAreaSquared == 0) {
                ++removal.degenerate;
                continue;
            }
        }
        // Line primitives reach this point after the range check alone.
        kept.insert(kept.end(), sub.indices.begin() + p, sub.indices.begin() + p + corners);
        if (withElements) {
            const std::size_t primitive = p / corners;
            // A primitive past the end of elementOfPrimitive is given element 0.
            keptElements.push_back(primitive < sub.elementOfPrimitive.size() ? sub.elementOfPrimitive[primitive] : 0);
        }
    }
    // Leftover indices that make no full primitive count as one broken primitive and vanish with
    // the rebuilt list.
    removal.broken += (sub.indices.size() % corners) ? 1 : 0;
    sub.indices = std::move(kept);
    // The vertex arrays are not touched, so the kept indices stay valid.
    if (withElements) sub.elementOfPrimitive = std::move(keptElements);
    return removal;
}

namespace {

struct PositionKey {
    std::int64_t x, y, z;
    bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PositionKeyHash {
    std::size_t operator()(const PositionKey& k) const {
        // Each grid coordinate is multiplied by an odd constant and the three are XORed. Keys with
        // equal hashes are still told apart by operator==.
        return static_cast<std::size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};

}  // namespace

PackSubMesh ExtractFeatureEdges(const PackMesh& mesh, float creaseDegrees) {
    // Weld at a small fraction of the model size so that vertices split for
    // normals or texture seams meet again.
    const Bounds3 bounds = mesh.ComputeBounds();
    const float extent = std::max({bounds.Size(0), bounds.Size(1), bounds.Size(2), 1e-6f});
    // The cell is 1e-5 of the largest box side, and a floor of 1e-6 on that side keeps the cell
    // nonzero for a point-sized model. E.g. a 20-unit model welds at 0.0002.
    const float cell = extent * 1e-5f;

    std::unordered_map<PositionKey, std::uint32_t, PositionKeyHash> welded;
    std::vector<float> points;
    auto weld = [&](const float* p) {
        // Positions round to the nearest cell index, so near points usually share a key, though
        // two close points on either side of a cell border do not.
        const PositionKey key{std::llround(p[0] / cell), std::llround(p[1] / cell), std::llround(p[2] / cell)};
        // The first point seen in a cell is kept as its welded position, and its index is the
        // number of welded points before it.
        auto [it, inserted] = welded.emplace(key, static_cast<std::uint32_t>(points.size() / 3));
        if (inserted) points.insert(points.end(), p, p + 3);
        return it->second;
    };

    struct EdgeFaces {
        std::array<float, 3> firstNormal{};
        int faces = 0;
        bool crease = false;
    };
    std::unordered_map<std::uint64_t, EdgeFaces> edges;
    std::vector<std::uint64_t> order;  // first-seen order keeps the output deterministic
    for (const PackSubMesh& sub : mesh.subMeshes) {
        if (sub.lines) continue;
        for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
            const float* p[3];
            std::uint32_t w[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = &sub.positions[sub.indices[t + c] * 3];
                w[c] = weld(p[c]);
            }
            // Triangles that collapse after welding give no edges.
            if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) continue;
            float n[3] = {(p[1][1] - p[0][1]) * (p[2][2] - p[0][2]) - (p[1][2] - p[0][2]) * (p[2][1] - p[0][1]),
                          (p[1][2] - p[0][2]) * (p[2][0] - p[0][0]) - (p[1][0] - p[0][0]) * (p[2][2] - p[0][2]),
                          (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0])};
            Normalise(n);
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t a = std::min(w[c], w[(c + 1) % 3]);
                const std::uint32_t b = std::max(w[c], w[(c + 1) % 3]);
                // Ordering the two welded indices makes the key the same whichever direction a
                // face walks the edge.
                const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
                auto [it, inserted] = edges.emplace(key, EdgeFaces());
                if (inserted) order.push_back(key);
                EdgeFaces& e = it->second;
                // Every later face is compared with the first face's normal, not with the others,
                // and any one beyond the angle marks the edge.
                if (e.faces == 0) {
                    e.firstNormal = {n[0], n[1], n[2]};
                } else {
                    const float dot = e.firstNormal[0] * n[0] + e.firstNormal[1] * n[1] + e.firstNormal[2] * n[2];
                    // The clamp keeps rounding from taking acos out of its domain. E.g. faces at a
                    // right angle give dot 0 and angle 90, a crease for any creaseDegrees below
                    // 90.
                    const float angle = std::acos(std::clamp(dot, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
                    if (angle > creaseDegrees) e.crease = true;
                }
                ++e.faces;
            }
        }
    }

    PackSubMesh lines;
    lines.lines = true;
    std::unordered_map<std::uint32_t, std::uint32_t> used;
    auto vertex = [&](std::uint32_t w) {
        auto [it, inserted] = used.emplace(w, static_cast<std::uint32_t>(lines.positions.size() / 3));
        if (inserted) {
            lines.positions.insert(lines.positions.end(), &points[w * 3], &points[w * 3] + 3);
            // Line vertices get a fixed up normal and a zero uv so that every array matches the
            // vertex count.
            lines.normals.insert(lines.normals.end(), {0, 1, 0});
            lines.uvs.insert(lines.uvs.end(), {0, 0});
        }
        return it->second;
    };
    for (std::uint64_t key : order) {
        const EdgeFaces& e = edges[key];
        // Edges with exactly one face are boundaries, and edges with two or more faces are kept
        // only when marked as creases.
        if (e.faces != 1 && !e.crease) continue;
        lines.indices.push_back(vertex(static_cast<std::uint32_t>(key >> 32)));
        lines.indices.push_back(vertex(static_cast<std::uint32_t>(key & 0xFFFFFFFFu)));
    }
    return lines;
}

PackSubMesh MakeBillboardQuads(const std::vector<BillboardQuad>& quads) {
    PackSubMesh sub;
    for (const BillboardQuad& q : quads) {
        // The quad lies in the plane z = base z, centred on base x and rising from base y, with
        // its normal along +Z.
        const float hw = q.width / 2;
        const float bl[3] = {q.base[0] - hw, q.base[1], q.base[2]};
        const float br[3] = {q.base[0] + hw, q.base[1], q.base[2]};
        const float tr[3] = {q.base[0] + hw, q.base[1] + q.height, q.base[2]};
        const float tl[3] = {q.base[0] - hw, q.base[1] + q.height, q.base[2]};
        const float* corners[6] = {bl, br, tr, tr, tl, bl};
        // v runs from 1 at the bottom edge to 0 at the top.
        const float uv[6][2] = {{0, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}, {0, 1}};
        for (int c = 0; c < 6; ++c) {
            // No vertex is shared: each of the six corners gets its own vertex, so the indices
            // simply count up from 0.
            sub.indices.push_back(static_cast<std::uint32_t>(sub.VertexCount()));
            sub.positions.insert(sub.positions.end(), corners[c], corners[c] + 3);
            sub.normals.insert(sub.normals.end(), {0, 0, 1});
            sub.uvs.insert(sub.uvs.end(), {uv[c][0], uv[c][1]});
        }
    }
    return sub;
}
