/*
 * Appends one entity's world-space triangles, at the level of detail chosen for lodDistance, to a
 * CollisionData, reading positions and indices straight from read-locked hardware buffers.
 * Submeshes are filtered by lastLevels, by being triangle lists and by having float3 positions;
 * surviving vertices are transformed by the parent node's full transform and shared within a
 * submesh through a remap table, and each triangle adds three indices and a filler.
 */
#include "GatherCollisionGeometry.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreNode.h>
#include <OgreSubMesh.h>

namespace {

// Positions come from the declared position element; for our packages that is
// a tightly packed 3-float stream at binding 1.
struct PositionReader {
  const unsigned char* base = nullptr;
  size_t stride = 0;
  size_t count = 0;

  // Reads three floats at base + i * stride; callers keep i below count.
  Ogre::Vector3 operator()(size_t i) const {
    const auto* p = reinterpret_cast<const float*>(base + i * stride);
    return {p[0], p[1], p[2]};
  }
};

}  // namespace

void GatherCollisionGeometry(CollisionData& data, const Ogre::Entity& entity, float lodDistance,
                             const std::vector<uint16_t>* lastLevels) {
  const Ogre::MeshPtr& mesh = entity.getMesh();
  if (!mesh) return;
  const Ogre::ushort level = mesh->getLodIndex(lodDistance * lodDistance);
  const Ogre::Node* node = entity.getParentNode();
  // Without a parent node the positions are taken as world space.
  const Ogre::Affine3 world = node ? node->_getFullTransform() : Ogre::Affine3::IDENTITY;

  std::vector<int32_t> remap;
  for (unsigned short s = 0; s < mesh->getNumSubMeshes(); ++s) {
    const Ogre::SubMesh* sub = mesh->getSubMesh(s);
    // A submesh whose entry in lastLevels is below the chosen level is skipped; submeshes past the
    // list's end are kept.
    if (lastLevels && s < lastLevels->size() && (*lastLevels)[s] < level) continue;
    // Only triangle lists describe surfaces; line meshes would make walls of
    // their segments.
    if (sub->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST) continue;

    const Ogre::IndexData* indexData = nullptr;
    if (level == 0) indexData = sub->indexData;
    else if (size_t(level - 1) < sub->mLodFaceList.size()) indexData = sub->mLodFaceList[level - 1];
    if (!indexData || !indexData->indexBuffer || indexData->indexCount < 3) continue;

    const Ogre::VertexData* vertexData = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
    if (!vertexData) continue;
    const Ogre::VertexElement* position =
        vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!position || position->getType() != Ogre::VET_FLOAT3) continue;
    const Ogre::HardwareVertexBufferSharedPtr& vbuf =
        vertexData->vertexBufferBinding->getBuffer(position->getSource());
    if (!vbuf) continue;

    const Ogre::HardwareIndexBufferSharedPtr& ibuf = indexData->indexBuffer;
    const size_t indexSize = ibuf->getIndexSize();
    Ogre::HardwareBufferLockGuard indexLock(ibuf.get(), indexData->indexStart * indexSize,
                                            indexData->indexCount * indexSize,
                                            Ogre::HardwareBuffer::HBL_READ_ONLY);
    Ogre::HardwareBufferLockGuard vertexLock(vbuf.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);

    PositionReader positions;
    positions.stride = vbuf->getVertexSize();
    positions.base = static_cast<const unsigned char*>(vertexLock.pData) +
                     vertexData->vertexStart * positions.stride + position->getOffset();
    // Zero when vertexStart lies past the buffer's end, which drops every triangle of the submesh.
    positions.count = vbuf->getNumVertices() > vertexData->vertexStart
                          ? vbuf->getNumVertices() - vertexData->vertexStart
                          : 0;

    const auto* idx16 = static_cast<const uint16_t*>(indexLock.pData);
    const auto* idx32 = static_cast<const uint32_t*>(indexLock.pData);
    const bool wide = ibuf->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    auto localIndex = [&](size_t i) -> uint32_t { return wide ? idx32[i] : idx16[i]; };

    // Local vertex → gathered vertex, per submesh.
    remap.assign(positions.count, -1);
    // Indices past a multiple of three are ignored: 8 indices give 2 triangles.
    const size_t triangles = indexData->indexCount / 3;
    for (size_t t = 0; t < triangles; ++t) {
      uint32_t local[3];
      bool valid = true;
      for (int c = 0; c < 3; ++c) {
        local[c] = localIndex(t * 3 + c);
        valid = valid && local[c] < positions.count;
      }
      if (!valid) continue;  // an index outside the vertex buffer: drop the triangle
      for (int c = 0; c < 3; ++c) {
        int32_t& mapped = remap[local[c]];
        // Each vertex is transformed and appended once per submesh: two triangles sharing an edge
        // add 4 vertices, not 6.
        if (mapped < 0) {
          const Ogre::Vector3 v = world * positions(local[c]);
          mapped = static_cast<int32_t>(data.vertices.size() / 3);
          data.vertices.insert(data.vertices.end(), {v.x, v.y, v.z});
        }
        data.indices.push_back(static_cast<uint32_t>(mapped));
      }
      // The filler makes each triangle four indices, 16 bytes, the stride Build hands to Embree.
      data.indices.push_back(1);
    }
  }
  // The counts cover everything gathered so far, so several entities can accumulate into the same
  // data before Build.
  data.vertexCount = static_cast<uint32_t>(data.vertices.size() / 3);
  data.triangleCount = static_cast<uint32_t>(data.indices.size() / 4);
}
