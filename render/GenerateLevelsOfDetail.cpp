/*
 * Builds generated levels of detail for the meshes behind a set of entities and ties each entity
 * to the culling listener. GenerateLevelsOfDetail walks the entities, reusing the EntityData
 * record an entity already carries and otherwise calling ReduceMesh once per distinct mesh.
 * ReduceMesh reads every submesh's whole primitives through ReadPrimitives, sharing one
 * PositionCache so that vertex data used by several submeshes is read once. It then derives the
 * switch distances with LodDistanceList and installs one face list per submesh and level, built by
 * BuildLevelFaceLists or shared with the full level. The record stored in each entity's user data
 * is read back by FindEntityData.
 */
#include "GenerateLevelsOfDetail.h"

#include <OgreDistanceLodStrategy.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreLodStrategyManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <cstring>
#include <map>

#include "EntityData.h"
#include "EntityListener.h"
#include "LevelOfDetailRules.h"

namespace {

// A mesh whose name contains this text is marked as billboards in its record.
constexpr const char* kBillboardMark = "Billboards";

bool IsLines(const Ogre::SubMesh& sub) { return sub.operationType == Ogre::RenderOperation::OT_LINE_LIST; }
bool IsTriangles(const Ogre::SubMesh& sub) { return sub.operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST; }

// The positions of one vertex data as tightly packed floats, read once.
class PositionCache {
public:
    // Failures are cached as well, so unreadable data is not locked again. The returned pointer
    // stays valid while the cache lives, because std::map nodes do not move.
    const std::vector<float>* Positions(const Ogre::VertexData* data) {
        if (!data) return nullptr;
        auto found = cache_.find(data);
        if (found == cache_.end()) {
            found = cache_.emplace(data, Entry()).first;
            found->second.readable = Read(*data, found->second.positions);
        }
        return found->second.readable ? &found->second.positions : nullptr;
    }

private:
    // Only three-float positions are read. The count is clipped to what the buffer holds past
    // vertexStart: 100 vertices in the buffer, vertexStart 90 and vertexCount 20 give 10.
    static bool Read(const Ogre::VertexData& data, std::vector<float>& positions) {
        const Ogre::VertexElement* element = data.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        if (!element || element->getType() != Ogre::VET_FLOAT3) return false;
        if (!data.vertexBufferBinding->isBufferBound(element->getSource())) return false;
        const Ogre::HardwareVertexBufferSharedPtr& buffer = data.vertexBufferBinding->getBuffer(element->getSource());
        if (!buffer) return false;
        const std::size_t stride = buffer->getVertexSize();
        const std::size_t available =
            buffer->getNumVertices() > data.vertexStart ? buffer->getNumVertices() - data.vertexStart : 0;
        const std::size_t count = std::min<std::size_t>(data.vertexCount, available);
        positions.resize(count * 3);
        // No positions is still readable; the lock is skipped because there is nothing to copy.
        if (count == 0) return true;
        Ogre::HardwareBufferLockGuard lock(buffer.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);
        // Each vertex is stride bytes long, and its position sits at the element's offset within
        // it.
        const auto* base = static_cast<const unsigned char*>(lock.pData) + data.vertexStart * stride + element->getOffset();
        for (std::size_t v = 0; v < count; ++v) std::memcpy(&positions[v * 3], base + v * stride, 3 * sizeof(float));
        return true;
    }

    struct Entry {
        bool readable = false;
        std::vector<float> positions;
    };
    std::map<const Ogre::VertexData*, Entry> cache_;
};

// One submesh's whole primitives with valid indices and their sizes.
struct SubMeshPrimitives {
    bool usable = false;  // a triangle or line list with readable positions
    bool lines = false;
    bool wide = false;    // 32-bit indices
    std::vector<std::uint32_t> indices;
    std::vector<double> sizes;
};

// Other operation types and unreadable positions give an unusable result. A submesh without
// indices is usable but has no primitives.
SubMeshPrimitives ReadPrimitives(const Ogre::Mesh& mesh, const Ogre::SubMesh& sub, PositionCache& cache) {
    SubMeshPrimitives result;
    if (!IsTriangles(sub) && !IsLines(sub)) return result;
    const Ogre::VertexData* vertexData = sub.useSharedVertices ? mesh.sharedVertexData : sub.vertexData;
    const std::vector<float>* positions = cache.Positions(vertexData);
    if (!positions) return result;
    result.usable = true;
    result.lines = IsLines(sub);
    const Ogre::IndexData* indexData = sub.indexData;
    if (!indexData || !indexData->indexBuffer || indexData->indexCount == 0) return result;
    const Ogre::HardwareIndexBufferSharedPtr& buffer = indexData->indexBuffer;
    result.wide = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    const std::size_t per = result.lines ? 2 : 3;
    // Indices are clipped to the buffer: 30 in the buffer, indexStart 24 and indexCount 12 give 6,
    // which is 2 triangles. A trailing partial primitive is dropped by the division below.
    const std::size_t count = std::min(indexData->indexCount, buffer->getNumIndexes() - std::min(buffer->getNumIndexes(), indexData->indexStart));
    const std::size_t primitives = count / per;
    if (primitives == 0) return result;
    const std::size_t indexSize = buffer->getIndexSize();
    // Only the range that holds whole primitives is locked.
    Ogre::HardwareBufferLockGuard lock(buffer.get(), indexData->indexStart * indexSize, primitives * per * indexSize,
                                       Ogre::HardwareBuffer::HBL_READ_ONLY);
    // Both views point at the same memory; `wide` picks the one that matches the index size.
    const auto* narrow = static_cast<const std::uint16_t*>(lock.pData);
    const auto* wide = static_cast<const std::uint32_t*>(lock.pData);
    const std::size_t vertexCount = positions->size() / 3;
    result.indices.reserve(primitives * per);
    result.sizes.reserve(primitives);
    for (std::size_t p = 0; p < primitives; ++p) {
        std::uint32_t corner[3] = {0, 0, 0};
        bool valid = true;
        for (std::size_t c = 0; c < per; ++c) {
            corner[c] = result.wide ? wide[p * per + c] : narrow[p * per + c];
            valid = valid && corner[c] < vertexCount;
        }
        // Skipping leaves sizes and indices in step: sizes[i] belongs to indices[i × per] and the
        // entries after it.
        if (!valid) continue;  // an index outside the vertex data: not a primitive of the mesh
        const float* data = positions->data();
        result.sizes.push_back(result.lines
                                   ? SegmentLength(data + corner[0] * 3, data + corner[1] * 3)
                                   : TriangleArea(data + corner[0] * 3, data + corner[1] * 3, data + corner[2] * 3));
        result.indices.insert(result.indices.end(), corner, corner + per);
    }
    return result;
}

// An empty list gives index data with count 0 and no buffer.
Ogre::IndexData* MakeIndexData(const std::vector<std::uint32_t>& indices, bool wide) {
    auto* data = new Ogre::IndexData();
    data->indexStart = 0;
    data->indexCount = indices.size();
    if (indices.empty()) return data;
    Ogre::HardwareBufferManager& manager = Ogre::HardwareBufferManager::getSingleton();
    data->indexBuffer = manager.createIndexBuffer(wide ? Ogre::HardwareIndexBuffer::IT_32BIT
                                                       : Ogre::HardwareIndexBuffer::IT_16BIT,
                                                  indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (wide) {
        data->indexBuffer->writeData(0, data->indexBuffer->getSizeInBytes(), indices.data(), true);
    } else {
        // The indices came from a 16-bit buffer, so each one fits the narrow type.
        std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        data->indexBuffer->writeData(0, data->indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
    return data;
}

// A level that draws what the full level draws (a submesh this reduction
// does not understand, or one without primitives): the same buffer, shared.
Ogre::IndexData* SameAsFullLevel(const Ogre::IndexData* full) {
    // The new index data points at the full level's buffer rather than holding a copy of it.
    auto* data = new Ogre::IndexData();
    if (full) {
        data->indexBuffer = full->indexBuffer;
        data->indexStart = full->indexStart;
        data->indexCount = full->indexBuffer ? full->indexCount : 0;
    }
    return data;
}

}  // namespace

// Null when the entity's user data holds no EntityData.
const EntityData* FindEntityData(const Ogre::MovableObject& object) {
    return Ogre::any_cast<EntityData>(&object.getUserObjectBindings().getUserAny());
}

EntityData ReduceMesh(Ogre::Mesh& mesh, const std::vector<double>& fractions) {
    EntityData data;
    const unsigned short subCount = mesh.getNumSubMeshes();
    data.lastLevels.assign(subCount, 0);
    // Whether the mesh counts as lines is decided by its first submesh alone.
    data.lineMesh = subCount > 0 && IsLines(*mesh.getSubMesh(0));
    data.billboards = mesh.getName().find(kBillboardMark) != std::string::npos;

    PositionCache cache;
    std::vector<SubMeshPrimitives> subs;
    subs.reserve(subCount);
    std::vector<double> sizes;
    for (unsigned short s = 0; s < subCount; ++s) {
        // Submeshes of the other kind are still reduced later, with distances taken from this
        // kind's sizes.
        subs.push_back(ReadPrimitives(mesh, *mesh.getSubMesh(s), cache));
        // The switch distances come from the primitives of the mesh's kind.
        if (subs.back().usable && subs.back().lines == data.lineMesh)
            sizes.insert(sizes.end(), subs.back().sizes.begin(), subs.back().sizes.end());
    }
    const std::vector<double> distances = LodDistanceList(std::move(sizes), data.lineMesh, fractions);

    // The old edge list and levels are dropped before the new levels are installed.
    mesh.freeEdgeList();
    mesh.removeLodLevels();
    // The usage values set below are distances, so a distance strategy is kept, or the sphere one
    // is installed.
    if (!dynamic_cast<const Ogre::DistanceLodStrategyBase*>(mesh.getLodStrategy()))
        mesh.setLodStrategy(Ogre::DistanceLodSphereStrategy::getSingletonPtr());
    const auto levelCount = static_cast<unsigned short>(distances.size());
    // With no fractions or no sized primitives, the mesh is left with only its full level and
    // every last level is 0.
    if (levelCount <= 1) return data;
    mesh._setLodInfo(levelCount);
    for (unsigned short s = 0; s < subCount; ++s) {
        Ogre::SubMesh* sub = mesh.getSubMesh(s);
        const SubMeshPrimitives& primitives = subs[s];
        if (!primitives.usable || primitives.sizes.empty()) {
            for (unsigned short level = 1; level < levelCount; ++level)
                mesh._setSubMeshLodFaceList(s, level, SameAsFullLevel(sub->indexData));
            // Not reduced: it keeps whatever it draws at every level.
            data.lastLevels[s] = primitives.usable ? 0 : static_cast<std::uint16_t>(levelCount - 1);
            continue;
        }
        const LevelFaceLists lists = BuildLevelFaceLists(primitives.indices, primitives.sizes, primitives.lines, distances);
        for (unsigned short level = 1; level < levelCount; ++level)
            mesh._setSubMeshLodFaceList(s, level, MakeIndexData(lists.levels[level - 1], primitives.wide));
        data.lastLevels[s] = lists.lastLevel;
    }
    // The full level's usage is the engine's own (distance 0).
    for (unsigned short level = 1; level < levelCount; ++level) {
        Ogre::MeshLodUsage usage;
        usage.userValue = static_cast<Ogre::Real>(distances[level]);
        // Distance strategies compare squared distances: a switch at 100 is stored as 10000.
        usage.value = static_cast<Ogre::Real>(distances[level] * distances[level]);
        mesh._setLodUsage(level, usage);
    }
    return data;
}

unsigned GenerateLevelsOfDetail(const std::vector<Ogre::Entity*>& entities, EntityListener* listener,
                                const std::vector<double>& fractions) {
    // Keyed by mesh, so entities that share a mesh cause only one reduction.
    std::map<const Ogre::Mesh*, EntityData> processed;
    unsigned reduced = 0;
    // Entities built by an earlier run (kept across an object-set switch)
    // carry their mesh's record already: their meshes are not reduced again.
    for (Ogre::Entity* entity : entities) {
        if (!entity || !entity->getMesh()) continue;
        // emplace keeps the first record found for a mesh.
        if (const EntityData* data = FindEntityData(*entity)) processed.emplace(entity->getMesh().get(), *data);
    }
    for (Ogre::Entity* entity : entities) {
        if (!entity || !entity->getMesh()) continue;
        // Every non-null entity gets the listener, including one whose mesh was already reduced.
        entity->setListener(listener);
        const Ogre::Mesh* mesh = entity->getMesh().get();
        auto found = processed.find(mesh);
        if (found == processed.end()) {
            found = processed.emplace(mesh, ReduceMesh(*entity->getMesh(), fractions)).first;
            ++reduced;
        }
        // Each entity stores its own copy of its mesh's record.
        entity->getUserObjectBindings().setUserAny(Ogre::Any(found->second));
    }
    return reduced;
}
