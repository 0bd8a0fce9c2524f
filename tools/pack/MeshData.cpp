/*
 * Implements the bounds, counts and label of the mesh types. Bounds3 starts inverted, with min
 * above max, so the first merged point sets both ends. PackMesh's queries walk every submesh's
 * positions three floats at a time and ignore a trailing partial vertex.
 */
#include "MeshData.h"

#include <algorithm>
#include <cmath>

void Bounds3::Merge(const float* p) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], p[i]);
        max[i] = std::max(max[i], p[i]);
    }
}

void Bounds3::Merge(const Bounds3& other) {
    // An empty box still holds its inverted sentinels, which merged as points would stretch the
    // bounds to ±1e30.
    if (other.Empty()) return;
    Merge(other.min.data());
    Merge(other.max.data());
}

Bounds3 PackMesh::ComputeBounds() const {
    Bounds3 bounds;
    for (const PackSubMesh& sub : subMeshes)
        for (std::size_t i = 0; i + 2 < sub.positions.size(); i += 3) bounds.Merge(&sub.positions[i]);
    return bounds;
}

float PackMesh::BoundingRadius() const {
    float radiusSquared = 0;
    for (const PackSubMesh& sub : subMeshes)
        for (std::size_t i = 0; i + 2 < sub.positions.size(); i += 3) {
            const float* p = &sub.positions[i];
            radiusSquared = std::max(radiusSquared, p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        }
    return std::sqrt(radiusSquared);
}

std::size_t PackMesh::TriangleCount() const {
    std::size_t count = 0;
    for (const PackSubMesh& sub : subMeshes)
        if (!sub.lines) count += sub.indices.size() / 3;
    return count;
}

std::size_t PackMesh::VertexCount() const {
    std::size_t count = 0;
    for (const PackSubMesh& sub : subMeshes) count += sub.VertexCount();
    return count;
}

std::string PackElement::Label() const {
    std::string label = type.empty() ? std::string("element") : type;
    // Each part is added only when present, e.g. a type-less element named Door gives "element
    // 'Door'".
    if (!name.empty()) label += " '" + name + "'";
    if (!globalId.empty()) label += " " + globalId;
    if (!storey.empty()) label += " (" + storey + ")";
    return label;
}
