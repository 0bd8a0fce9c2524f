// Cuts a model into chunks the viewer can cull one by one: its elements
// (OBJ groups, glTF/COLLADA nodes, IFC products) gathered into spatially
// coherent pieces of bounded size, never mixing storeys; an element larger
// than a chunk is split spatially. Each chunk becomes a mesh of its own, with
// one submesh per material it uses. No engine involved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshData.h"

struct ChunkingLimits {
    std::size_t maxTriangles = 65536;  // per chunk; chunks hold about half to all of it
    unsigned threads = 0;              // 0: as many as the machine has (the result never depends on it)
};

struct ModelChunk {
    std::vector<PackSubMesh> subMeshes;  // one per material, `material` indexes the model's materials
    std::vector<std::uint32_t> elements; // ids into the model's elements, ascending
    Bounds3 bounds;
    std::size_t TriangleCount() const;
};

// Adds one named element to `mesh`: its triangles go to the submesh of
// `material` (made when missing) and are marked as the element's. The way
// a reader that walks a file element by element builds the chunker's input.
void AppendElement(PackMesh& mesh, const PackElement& element, int material, const PackSubMesh& triangles);

// Chunks of the triangle submeshes of `mesh` (line submeshes are left out).
// Every triangle lands in exactly one chunk, with its corners' positions,
// normals and texture coordinates; triangles keep their order within a
// submesh. The same input gives the same chunks whatever the thread count.
std::vector<ModelChunk> ChunkModel(const PackMesh& mesh, const ChunkingLimits& limits);

// The chunk as a mesh of its own: its submeshes (whose `material` still
// indexes the model's materials, which are not copied) and its elements.
PackMesh ChunkAsMesh(const PackMesh& model, ModelChunk chunk, const std::string& name);

// "<model>.0001" ...: a model name holds no dot, so that a chunk
// never takes another model's name; at least four digits so they sort.
std::string ChunkMeshName(const std::string& model, std::size_t index);
