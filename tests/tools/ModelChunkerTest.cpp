// The chunker alone: every triangle in exactly one chunk with its corners
// intact, chunks within their bound and spatially compact, names and
// storeys kept, and the same chunks whatever the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

#include "ModelChunker.h"

namespace {

// A box of 12 triangles from (x0, y0, z0) to (x1, y1, z1), with flat normals
// and texture coordinates that tell the corners apart.
PackSubMesh Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    PackSubMesh box;
    const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                           {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    for (int v = 0; v < 8; ++v) {
        box.positions.insert(box.positions.end(), {c[v][0], c[v][1], c[v][2]});
        box.normals.insert(box.normals.end(), {0, 1, 0});
        box.uvs.insert(box.uvs.end(), {c[v][0] * 0.1f, c[v][2] * 0.1f});
    }
    const std::uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& f : faces) box.indices.insert(box.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    return box;
}

// Rooms on two storeys: per room a floor and two pieces of furniture in two
// materials, each an element named after its room.
PackMesh Building(int columns, int rows, int storeys) {
    PackMesh mesh;
    mesh.materials.resize(2);
    for (int s = 0; s < storeys; ++s)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const float x = c * 4.0f, y = s * 3.0f, z = r * 4.0f;
                const std::string room = "S" + std::to_string(s) + "_R" + std::to_string(c) + "_" + std::to_string(r);
                const std::string storey = "storey " + std::to_string(s);
                AppendElement(mesh, {room + "_floor", storey, "slab", ""}, 0, Box(x, y - 0.2f, z, x + 4, y, z + 4));
                AppendElement(mesh, {room + "_desk", storey, "furniture", ""}, 1, Box(x + 1, y, z + 1, x + 2, y + 0.8f, z + 2));
                AppendElement(mesh, {room + "_shelf", storey, "furniture", ""}, 1, Box(x + 3, y, z + 3, x + 3.5f, y + 2, z + 3.9f));
            }
    return mesh;
}

// One connected grid of n x n quads in one element: a terrain.
PackMesh Terrain(int n) {
    PackMesh mesh;
    mesh.materials.resize(1);
    PackSubMesh grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            grid.positions.insert(grid.positions.end(), {float(i), float((i * 7 + j * 3) % 5) * 0.1f, float(j)});
            grid.normals.insert(grid.normals.end(), {0, 1, 0});
            grid.uvs.insert(grid.uvs.end(), {float(i) / n, float(j) / n});
        }
    const auto at = [n](int i, int j) { return std::uint32_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid.indices.insert(grid.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    AppendElement(mesh, {"terrain", "", "", ""}, 0, grid);
    return mesh;
}

// A triangle as its three corners' positions, normals and texture
// coordinates, with its material and element name: what must survive.
using Corner = std::array<float, 8>;
using Triangle = std::tuple<int, std::string, std::array<Corner, 3>>;

std::multiset<Triangle> TrianglesOf(const PackSubMesh& sub, const std::vector<PackElement>& elements) {
    std::multiset<Triangle> result;
    for (std::size_t t = 0; t < sub.indices.size() / 3; ++t) {
        std::array<Corner, 3> corners{};
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = sub.indices[t * 3 + k];
            for (int a = 0; a < 3; ++a) corners[k][a] = sub.positions[v * 3 + a];
            for (int a = 0; a < 3; ++a) corners[k][3 + a] = sub.normals[v * 3 + a];
            for (int a = 0; a < 2; ++a) corners[k][6 + a] = sub.uvs[v * 2 + a];
        }
        const std::string name = t < sub.elementOfPrimitive.size() ? elements.at(sub.elementOfPrimitive[t]).name : "";
        result.emplace(sub.material, name, corners);
    }
    return result;
}

std::multiset<Triangle> TrianglesOf(const PackMesh& mesh) {
    std::multiset<Triangle> result;
    for (const PackSubMesh& sub : mesh.subMeshes) {
        const auto part = TrianglesOf(sub, mesh.elements);
        result.insert(part.begin(), part.end());
    }
    return result;
}

double Volume(const Bounds3& b) { return double(b.Size(0)) * b.Size(1) * b.Size(2); }

}  // namespace

TEST(ModelChunker, EveryTriangleLandsInOneChunkWithItsCornersMaterialAndElement) {
    const PackMesh model = Building(6, 5, 2);  // 60 rooms, 180 elements, 2160 triangles
    ChunkingLimits limits;
    limits.maxTriangles = 200;
    const std::vector<ModelChunk> chunks = ChunkModel(model, limits);
    ASSERT_GE(chunks.size(), 11u);
    std::multiset<Triangle> together;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const PackMesh mesh = ChunkAsMesh(model, chunks[i], ChunkMeshName("Building", i + 1));
        EXPECT_LE(chunks[i].TriangleCount(), limits.maxTriangles);
        EXPECT_GT(chunks[i].TriangleCount(), 0u);
        const auto part = TrianglesOf(mesh);
        together.insert(part.begin(), part.end());
        for (const PackSubMesh& sub : mesh.subMeshes) {
            EXPECT_EQ(sub.elementOfPrimitive.size(), sub.indices.size() / 3);
            for (std::uint32_t index : sub.indices) EXPECT_LT(index, sub.VertexCount());
        }
    }
    EXPECT_EQ(together, TrianglesOf(model));
}

TEST(ModelChunker, ChunksKeepTheirElementsNamesStoreysAndTrueBounds) {
    const PackMesh model = Building(4, 4, 2);
    ChunkingLimits limits;
    limits.maxTriangles = 100;
    const std::vector<ModelChunk> chunks = ChunkModel(model, limits);
    std::map<std::string, int> chunksPerElement;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const PackMesh mesh = ChunkAsMesh(model, chunks[i], ChunkMeshName("B", i + 1));
        EXPECT_EQ(mesh.name, "B." + std::string(i + 1 < 10 ? "000" : "00") + std::to_string(i + 1));
        // The elements listed are exactly those with triangles in the chunk.
        std::set<std::string> listed, drawn, storeys;
        for (const PackElement& e : mesh.elements) listed.insert(e.name), storeys.insert(e.storey);
        for (const PackSubMesh& sub : mesh.subMeshes)
            for (std::uint32_t e : sub.elementOfPrimitive) drawn.insert(mesh.elements.at(e).name);
        EXPECT_EQ(listed, drawn);
        EXPECT_EQ(storeys.size(), 1u) << "a chunk mixes storeys";
        for (const std::string& name : listed) ++chunksPerElement[name];
        // The bounds are those of the chunk's own vertices.
        EXPECT_EQ(chunks[i].bounds.min, mesh.ComputeBounds().min);
        EXPECT_EQ(chunks[i].bounds.max, mesh.ComputeBounds().max);
    }
    // Elements smaller than a chunk are never cut.
    EXPECT_EQ(chunksPerElement.size(), model.elements.size());
    for (const auto& [name, count] : chunksPerElement) EXPECT_EQ(count, 1) << name;
}

TEST(ModelChunker, OneLargeMeshIsCutIntoCompactPiecesOfBoundedSize) {
    const PackMesh model = Terrain(200);  // 80,000 triangles on 200 x 200
    ChunkingLimits limits;
    limits.maxTriangles = 6000;
    const std::vector<ModelChunk> chunks = ChunkModel(model, limits);
    ASSERT_GE(chunks.size(), 14u);
    std::size_t triangles = 0;
    double area = 0;
    for (const ModelChunk& chunk : chunks) {
        EXPECT_LE(chunk.TriangleCount(), limits.maxTriangles);
        EXPECT_GE(chunk.TriangleCount(), limits.maxTriangles / 2);
        triangles += chunk.TriangleCount();
        area += double(chunk.bounds.Size(0)) * chunk.bounds.Size(2);
        // Compact: no chunk is a long sliver across the grid.
        EXPECT_LT(std::max(chunk.bounds.Size(0), chunk.bounds.Size(2)), 3 * std::min(chunk.bounds.Size(0), chunk.bounds.Size(2)));
    }
    EXPECT_EQ(triangles, 80000u);
    // The pieces tile the grid: their footprints add up to little more than it.
    EXPECT_LT(area, 200.0 * 200.0 * 1.1);
}

TEST(ModelChunker, RoomsOfABuildingStayTogether) {
    const PackMesh model = Building(8, 8, 1);  // 64 rooms of 36 triangles
    ChunkingLimits limits;
    limits.maxTriangles = 36 * 4;
    const std::vector<ModelChunk> chunks = ChunkModel(model, limits);
    // A chunk of four rooms covers about four rooms' floor, not a strip across the building.
    double volume = 0;
    for (const ModelChunk& chunk : chunks) volume += Volume(chunk.bounds);
    const Bounds3 whole = model.ComputeBounds();
    EXPECT_LT(volume, Volume(whole) * 1.25);
}

TEST(ModelChunker, TheSameInputGivesTheSameChunksWhateverTheThreads) {
    PackMesh model = Terrain(300);  // 180,000 triangles: large enough to split in parallel
    const PackMesh building = Building(5, 5, 3);
    ChunkingLimits limits;
    limits.maxTriangles = 5000;
    std::vector<std::vector<ModelChunk>> runs;
    for (unsigned threads : {1u, 2u, 5u}) {
        limits.threads = threads;
        runs.push_back(ChunkModel(model, limits));
        runs.push_back(ChunkModel(building, limits));
    }
    for (std::size_t r = 2; r < runs.size(); ++r) {
        const auto& a = runs[r % 2];
        const auto& b = runs[r];
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].elements, b[i].elements);
            ASSERT_EQ(a[i].subMeshes.size(), b[i].subMeshes.size());
            for (std::size_t s = 0; s < a[i].subMeshes.size(); ++s) {
                EXPECT_EQ(a[i].subMeshes[s].indices, b[i].subMeshes[s].indices);
                EXPECT_EQ(a[i].subMeshes[s].positions, b[i].subMeshes[s].positions);
                EXPECT_EQ(a[i].subMeshes[s].material, b[i].subMeshes[s].material);
            }
        }
    }
}

TEST(ModelChunker, AModelWithoutElementsOrWithinOneChunkStaysWhole) {
    PackMesh plain;
    plain.materials.resize(1);
    plain.subMeshes.push_back(Box(0, 0, 0, 1, 1, 1));  // no element ids at all
    const std::vector<ModelChunk> chunks = ChunkModel(plain, ChunkingLimits());
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].TriangleCount(), 12u);
    EXPECT_EQ(TrianglesOf(ChunkAsMesh(plain, chunks[0], "Box.0001")), TrianglesOf(plain));
    EXPECT_TRUE(ChunkModel(PackMesh(), ChunkingLimits()).empty());
}
