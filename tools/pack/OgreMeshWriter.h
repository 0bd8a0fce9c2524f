// Writes PackMesh geometry as binary engine meshes without a render system.
// Layout the viewer relies on: 16-bit indices; binding 0 holds normal and
// texture coordinate (5 floats), binding 1 the position (3 floats, tightly
// packed), which the collision, level-of-detail and billboard code read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MeshData.h"

// The engine singletons a mesh needs outside a running viewer (log, resource
// groups, buffer manager, mesh manager). One per process, alive while meshes
// are written or read back.
class HeadlessOgre {
public:
    HeadlessOgre();
    ~HeadlessOgre();
    HeadlessOgre(const HeadlessOgre&) = delete;
    HeadlessOgre& operator=(const HeadlessOgre&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes `mesh` to `path`. `materialNames[i]` is the engine material of
// mesh.materials[i]. Every submesh must have at most 65,535 vertices.
void WriteOgreMesh(const PackMesh& mesh, const std::vector<std::string>& materialNames, const std::string& path);

// What a written mesh holds once read back, for checks.
struct OgreMeshSummary {
    std::size_t subMeshes = 0;
    std::size_t triangles = 0;
    std::size_t lineSegments = 0;
    std::size_t vertices = 0;
    bool positionsAtBinding1 = true;  // 3 floats, stride 12, every submesh
    bool indices16 = true;
    std::vector<std::string> materialNames;
};
OgreMeshSummary ReadOgreMeshSummary(const std::string& path);
