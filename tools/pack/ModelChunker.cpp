/*
 * Cuts a model's triangle submeshes into chunks of bounded size and gives each chunk its own mesh.
 * ChunkModel groups each submesh's triangles by element into pieces. SplitPiece cuts any piece
 * larger than the cap by repeated median splits, and each piece then gets the centre of its
 * corners' bounding box. PartitionPieces halves the pieces of each storey apart until every group
 * fits, and BuildChunk copies each group's triangles with a compacted vertex list. ParallelFor and
 * the split tasks only write their own slots or disjoint ranges, so the result does not depend on
 * the thread count.
 */
#include "ModelChunker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <unordered_map>

namespace {

// The triangles of one element in one submesh (a material), or a spatial
// part of them when the element is larger than a chunk.
struct Piece {
    // Index into the mesh's submeshes; the triangle numbers below refer to that submesh's index
    // triples.
    std::uint32_t subMesh = 0;
    // Model element id; ChunkModel maps ids without an element (missing or out of range) to 0.
    std::uint32_t element = 0;
    // Small storey id in order of first appearance of the storey name, not the name itself.
    std::uint32_t storey = 0;
    std::vector<std::uint32_t> triangles;  // ascending
    // Midpoint of the bounding box of the piece's corners, filled only after splitting; it stays
    // at zero when the bounds are empty.
    std::array<float, 3> centre{0, 0, 0};
};

// An explicit count wins; hardware_concurrency may report 0, hence the floor of 1.
unsigned ThreadCount(const ChunkingLimits& limits) {
    if (limits.threads > 0) return limits.threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs work(i) for i in [0, count) on `threads` threads. Each i writes only
// its own slot, so the outcome does not depend on the split.
void ParallelFor(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
    // No more threads than items; a count of 0 or 1 runs inline, and 0 runs nothing.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    // Shared counter: every thread, the caller included, takes the next unclaimed index until it
    // passes count, so each i runs exactly once.
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
    // The calling thread works too, so only threads - 1 extra threads are started.
    run();
    for (std::thread& t : pool) t.join();
}

// Averages the three corner positions, e.g. corners (0,0,0), (3,0,0), (0,3,0) give (1,1,0).
std::array<float, 3> TriangleCentre(const PackSubMesh& sub, std::uint32_t t) {
    std::array<float, 3> c{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const float* p = &sub.positions[std::size_t(sub.indices[t * 3 + k]) * 3];
        for (int a = 0; a < 3; ++a) c[a] += p[a] / 3;
    }
    return c;
}

// Strict comparison keeps the lower axis on ties, so x beats y beats z for a cube.
int LongestAxis(const Bounds3& b) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (b.Size(a) > b.Size(axis)) axis = a;
    return axis;
}

// Splits one element's triangles (more than a chunk holds) at the median
// of their centres along the longest axis, again and again, until every
// part fits. Parts come out in a fixed order; the two halves of a large
// part are split at the same time when threads are allowed.
void SplitTriangles(const std::vector<std::array<float, 3>>& centres, std::vector<std::uint32_t>& order,
                    std::size_t begin, std::size_t end, std::size_t maxTriangles, unsigned threads,
                    std::vector<std::pair<std::size_t, std::size_t>>& parts) {
    // Parts are index ranges into `order`, which is rearranged in place; `centres` is indexed by
    // the values in `order`.
    const std::size_t count = end - begin;
    if (count <= maxTriangles) {
        parts.emplace_back(begin, end);
        return;
    }
    Bounds3 bounds;
    for (std::size_t i = begin; i < end; ++i) bounds.Merge(centres[order[i]].data());
    const int axis = LongestAxis(bounds);
    // The left half gets the smaller share, e.g. 5 triangles split 2 | 3; since count exceeds
    // maxTriangles (at least 1), both halves are non-empty.
    const std::size_t middle = begin + count / 2;
    // A total order (ties broken by position in the list) makes the halves
    // the same on every run.
    std::nth_element(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(middle),
                     order.begin() + std::ptrdiff_t(end), [&](std::uint32_t a, std::uint32_t b) {
                         const float ca = centres[a][axis], cb = centres[b][axis];
                         return ca < cb || (ca == cb && a < b);
                     });
    // Only large ranges are worth a task; the halves are disjoint ranges of `order`, so both can
    // be rearranged at once. The thread budget is shared, e.g. 5 becomes 2 left and 3 right.
    if (threads > 1 && count > 200000) {
        std::vector<std::pair<std::size_t, std::size_t>> left;
        auto task = std::async(std::launch::async, [&] {
            SplitTriangles(centres, order, begin, middle, maxTriangles, threads / 2, left);
        });
        std::vector<std::pair<std::size_t, std::size_t>> right;
        SplitTriangles(centres, order, middle, end, maxTriangles, threads - threads / 2, right);
        // Waits for the left half and rethrows anything it threw before its parts are used.
        task.get();
        // Left parts go before right ones, which gives the same order as the serial path below.
        parts.insert(parts.end(), left.begin(), left.end());
        parts.insert(parts.end(), right.begin(), right.end());
        return;
    }
    SplitTriangles(centres, order, begin, middle, maxTriangles, 1, parts);
    SplitTriangles(centres, order, middle, end, maxTriangles, 1, parts);
}

// `order` holds positions into piece.triangles, so the centres are computed once and only small
// integers are moved by the median search.
std::vector<Piece> SplitPiece(const PackSubMesh& sub, Piece piece, std::size_t maxTriangles, unsigned threads) {
    std::vector<std::array<float, 3>> centres(piece.triangles.size());
    ParallelFor(centres.size(), threads, [&](std::size_t i) { centres[i] = TriangleCentre(sub, piece.triangles[i]); });
    std::vector<std::uint32_t> order(piece.triangles.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    SplitTriangles(centres, order, 0, order.size(), maxTriangles, threads, parts);
    std::vector<Piece> result;
    for (const auto& [begin, end] : parts) {
        Piece part;
        part.subMesh = piece.subMesh;
        part.element = piece.element;
        part.storey = piece.storey;
        for (std::size_t i = begin; i < end; ++i) part.triangles.push_back(piece.triangles[order[i]]);
        // Restores the ascending order that Piece::triangles keeps, since the median search
        // scrambles it.
        std::sort(part.triangles.begin(), part.triangles.end());
        result.push_back(std::move(part));
    }
    return result;
}

// Halves a set of pieces along the longest axis of their centres, balanced
// by triangles, until each set fits a chunk.
void PartitionPieces(const std::vector<Piece>& pieces, std::vector<std::uint32_t> ids, std::size_t maxTriangles,
                     std::vector<std::vector<std::uint32_t>>& chunks) {
    // Splitting stops when the set fits, or when a single piece is left that cannot be divided
    // further.
    std::size_t total = 0;
    for (std::uint32_t id : ids) total += pieces[id].triangles.size();
    if (total <= maxTriangles || ids.size() == 1) {
        chunks.push_back(std::move(ids));
        return;
    }
    Bounds3 bounds;
    for (std::uint32_t id : ids) bounds.Merge(pieces[id].centre.data());
    const int axis = LongestAxis(bounds);
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float ca = pieces[a].centre[axis], cb = pieces[b].centre[axis];
        return ca < cb || (ca == cb && a < b);
    });
    // Takes pieces from the low end while the running sum stays at most half the total, and always
    // leaves at least one for the right. E.g. sizes 40, 30, 30 (total 100): 40 gives 80 <= 100 and
    // is taken, 70 gives 140 > 100, so the split is {40} | {30, 30}.
    std::size_t split = 0, sum = 0;
    while (split < ids.size() - 1 && (sum + pieces[ids[split]].triangles.size()) * 2 <= total)
        sum += pieces[ids[split++]].triangles.size();
    // When the first piece alone is over half, split is still 0; forcing it to 1 keeps both sides
    // non-empty so the recursion shrinks.
    split = std::max<std::size_t>(split, 1);
    PartitionPieces(pieces, std::vector<std::uint32_t>(ids.begin(), ids.begin() + std::ptrdiff_t(split)), maxTriangles,
                    chunks);
    PartitionPieces(pieces, std::vector<std::uint32_t>(ids.begin() + std::ptrdiff_t(split), ids.end()), maxTriangles,
                    chunks);
}

// std::map makes the chunk's submeshes come out in ascending source submesh order.
ModelChunk BuildChunk(const PackMesh& mesh, const std::vector<Piece>& pieces, const std::vector<std::uint32_t>& ids) {
    // The chunk's triangles per submesh, in their original order.
    std::map<std::uint32_t, std::vector<std::uint32_t>> bySubMesh;
    std::vector<std::uint32_t> elements;
    for (std::uint32_t id : ids) {
        const Piece& piece = pieces[id];
        std::vector<std::uint32_t>& list = bySubMesh[piece.subMesh];
        list.insert(list.end(), piece.triangles.begin(), piece.triangles.end());
        elements.push_back(piece.element);
    }
    // Sorted and unique, the ascending element list that ChunkAsMesh searches with lower_bound.
    std::sort(elements.begin(), elements.end());
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());

    ModelChunk chunk;
    chunk.elements = std::move(elements);
    for (auto& [s, triangles] : bySubMesh) {
        // Pieces of one submesh may come from different elements or splits; sorting puts their
        // triangles back in source order.
        std::sort(triangles.begin(), triangles.end());
        const PackSubMesh& source = mesh.subMeshes[s];
        std::vector<std::uint32_t> vertices;
        vertices.reserve(triangles.size() * 3);
        for (std::uint32_t t : triangles)
            for (int k = 0; k < 3; ++k) vertices.push_back(source.indices[std::size_t(t) * 3 + k]);
        // Sorted, unique source vertices; a vertex's new index is its position here, found by
        // lower_bound below. E.g. {5, 9, 12} maps old 9 to 1.
        std::sort(vertices.begin(), vertices.end());
        vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());

        PackSubMesh sub;
        sub.material = source.material;
        // Normals and texture coordinates are copied only when the source has them for every
        // vertex; otherwise the chunk's arrays stay empty.
        const bool hasNormals = source.normals.size() == source.positions.size();
        const bool hasUvs = source.uvs.size() / 2 == source.VertexCount();
        sub.positions.reserve(vertices.size() * 3);
        for (std::uint32_t v : vertices) {
            const float* p = &source.positions[std::size_t(v) * 3];
            sub.positions.insert(sub.positions.end(), p, p + 3);
            // The chunk bounds cover only the vertices its triangles use.
            chunk.bounds.Merge(p);
            if (hasNormals) sub.normals.insert(sub.normals.end(), &source.normals[std::size_t(v) * 3], &source.normals[std::size_t(v) * 3] + 3);
            if (hasUvs) sub.uvs.insert(sub.uvs.end(), &source.uvs[std::size_t(v) * 2], &source.uvs[std::size_t(v) * 2] + 2);
        }
        sub.indices.reserve(triangles.size() * 3);
        const bool withElements = !source.elementOfPrimitive.empty();
        for (std::uint32_t t : triangles) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t old = source.indices[std::size_t(t) * 3 + k];
                sub.indices.push_back(static_cast<std::uint32_t>(
                    std::lower_bound(vertices.begin(), vertices.end(), old) - vertices.begin()));
            }
            // Ids stay model element ids here; ChunkAsMesh rewrites them into the chunk's own
            // list.
            if (withElements) sub.elementOfPrimitive.push_back(source.elementOfPrimitive[t]);
        }
        chunk.subMeshes.push_back(std::move(sub));
    }
    return chunk;
}

}  // namespace

std::size_t ModelChunk::TriangleCount() const {
    std::size_t count = 0;
    // Partial index triples are not counted, since the division truncates.
    for (const PackSubMesh& sub : subMeshes) count += sub.indices.size() / 3;
    return count;
}

// The new element's id is its position in mesh.elements before the push.
void AppendElement(PackMesh& mesh, const PackElement& element, int material, const PackSubMesh& triangles) {
    const std::uint32_t id = static_cast<std::uint32_t>(mesh.elements.size());
    mesh.elements.push_back(element);
    // Reuses the first triangle submesh with this material; line submeshes are never used.
    auto target = std::find_if(mesh.subMeshes.begin(), mesh.subMeshes.end(),
                               [&](const PackSubMesh& s) { return !s.lines && s.material == material; });
    if (target == mesh.subMeshes.end()) {
        PackSubMesh sub;
        sub.material = material;
        mesh.subMeshes.push_back(std::move(sub));
        // The push may have moved the vector, so the iterator is taken again from the new end.
        target = mesh.subMeshes.end() - 1;
    }
    PackSubMesh& sub = *target;
    // Triangles already there without ids belong to element 0.
    sub.elementOfPrimitive.resize(sub.indices.size() / 3, 0);
    // Offset added to the new triangles' indices so they point at the vertices appended here.
    const std::uint32_t base = static_cast<std::uint32_t>(sub.VertexCount());
    const std::size_t vertices = triangles.VertexCount();
    sub.positions.insert(sub.positions.end(), triangles.positions.begin(), triangles.positions.end());
    // Normals missing or of the wrong count become (0,1,0) for each vertex, and texture
    // coordinates become zeros below; each new vertex thus gets a normal and a coordinate.
    if (triangles.normals.size() == triangles.positions.size())
        sub.normals.insert(sub.normals.end(), triangles.normals.begin(), triangles.normals.end());
    else
        for (std::size_t v = 0; v < vertices; ++v) sub.normals.insert(sub.normals.end(), {0, 1, 0});
    if (triangles.uvs.size() == vertices * 2)
        sub.uvs.insert(sub.uvs.end(), triangles.uvs.begin(), triangles.uvs.end());
    else
        sub.uvs.resize(sub.uvs.size() + vertices * 2, 0);
    // Only complete index triples are taken; any trailing one or two indices are ignored.
    for (std::size_t i = 0; i + 2 < triangles.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) sub.indices.push_back(base + triangles.indices[i + std::size_t(k)]);
        sub.elementOfPrimitive.push_back(id);
    }
}

std::vector<ModelChunk> ChunkModel(const PackMesh& mesh, const ChunkingLimits& limits) {
    // A cap of at least 1 is needed for splitting and partitioning to end.
    const std::size_t maxTriangles = std::max<std::size_t>(limits.maxTriangles, 1);
    const unsigned threads = ThreadCount(limits);

    // Pieces: the triangles of one element in one submesh, in order of first appearance.
    std::vector<Piece> pieces;
    std::map<std::string, std::uint32_t> storeys;
    // At least one slot, so the fallback element 0 has a storey even when the mesh lists no
    // elements.
    std::vector<std::uint32_t> storeyOfElement(std::max<std::size_t>(mesh.elements.size(), 1), 0);
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        // emplace keeps the first id of a name, so storey ids follow first appearance: storeys
        // "B", "A", "B" get ids 0, 1, 0.
        const auto it = storeys.emplace(mesh.elements[e].storey, static_cast<std::uint32_t>(storeys.size())).first;
        storeyOfElement[e] = it->second;
    }
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const PackSubMesh& sub = mesh.subMeshes[s];
        if (sub.lines) continue;
        // Per submesh, so an element drawn with two materials gives two pieces.
        std::unordered_map<std::uint32_t, std::size_t> pieceOfElement;
        const std::size_t triangles = sub.indices.size() / 3;
        for (std::size_t t = 0; t < triangles; ++t) {
            std::uint32_t element = t < sub.elementOfPrimitive.size() ? sub.elementOfPrimitive[t] : 0;
            // Ids beyond the element list fall back to element 0.
            if (element >= storeyOfElement.size()) element = 0;
            auto [it, fresh] = pieceOfElement.emplace(element, pieces.size());
            if (fresh) {
                Piece piece;
                piece.subMesh = static_cast<std::uint32_t>(s);
                piece.element = element;
                piece.storey = storeyOfElement[element];
                pieces.push_back(std::move(piece));
            }
            pieces[it->second].triangles.push_back(static_cast<std::uint32_t>(t));
        }
    }

    // Elements larger than a chunk are cut spatially first.
    std::vector<Piece> fitting;
    // Over-large pieces are replaced by their parts at their place, so the piece order stays
    // fixed.
    for (Piece& piece : pieces) {
        if (piece.triangles.size() <= maxTriangles) {
            fitting.push_back(std::move(piece));
            continue;
        }
        for (Piece& part : SplitPiece(mesh.subMeshes[piece.subMesh], std::move(piece), maxTriangles, threads))
            fitting.push_back(std::move(part));
    }
    pieces = std::move(fitting);
    ParallelFor(pieces.size(), threads, [&](std::size_t i) {
        Piece& piece = pieces[i];
        const PackSubMesh& sub = mesh.subMeshes[piece.subMesh];
        Bounds3 bounds;
        for (std::uint32_t t : piece.triangles)
            for (int k = 0; k < 3; ++k) bounds.Merge(&sub.positions[std::size_t(sub.indices[std::size_t(t) * 3 + k]) * 3]);
        if (!bounds.Empty())
            for (int a = 0; a < 3; ++a) piece.centre[a] = (bounds.min[a] + bounds.max[a]) / 2;
    });

    // Storeys stay apart; within one, pieces are gathered by place.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byStorey;
    for (std::size_t i = 0; i < pieces.size(); ++i) byStorey[pieces[i].storey].push_back(static_cast<std::uint32_t>(i));
    std::vector<std::vector<std::uint32_t>> groups;
    // Each storey is partitioned apart, so no group mixes storeys; groups follow ascending storey
    // id.
    for (auto& [storey, ids] : byStorey) PartitionPieces(pieces, std::move(ids), maxTriangles, groups);

    // Pre-sized so each parallel build writes only its own slot.
    std::vector<ModelChunk> chunks(groups.size());
    ParallelFor(groups.size(), threads, [&](std::size_t i) { chunks[i] = BuildChunk(mesh, pieces, groups[i]); });
    return chunks;
}

// The chunk is taken by value and its submeshes moved. Ids are remapped by position in the
// ascending chunk.elements, e.g. elements {4, 7, 9} turn id 7 into 1.
PackMesh ChunkAsMesh(const PackMesh& model, ModelChunk chunk, const std::string& name) {
    PackMesh mesh;
    mesh.name = name;
    mesh.subMeshes = std::move(chunk.subMeshes);
    for (std::uint32_t e : chunk.elements)
        if (e < model.elements.size()) mesh.elements.push_back(model.elements[e]);
    // The submeshes' element ids now index the chunk's own list.
    for (PackSubMesh& sub : mesh.subMeshes)
        for (std::uint32_t& e : sub.elementOfPrimitive)
            e = static_cast<std::uint32_t>(std::lower_bound(chunk.elements.begin(), chunk.elements.end(), e) -
                                           chunk.elements.begin());
    return mesh;
}

std::string ChunkMeshName(const std::string& model, std::size_t index) {
    char digits[24];
    // %04zu pads to at least four digits: index 7 gives "<model>.0007", and 12345 stays
    // "<model>.12345".
    std::snprintf(digits, sizeof digits, "%04zu", index);
    return model + "." + digits;
}
