/*
 * Implements the per-object render callback. objectRendering decides, for each object in each
 * camera pass, whether it is drawn, and counts each outcome. Edge line meshes are hidden by the
 * edge mode first. Then the size thresholds skip small or occluded objects, and the level of
 * detail choice skips or holds entities whose submeshes have retired. Entities marked as
 * billboards are turned toward the camera direction by rewriting positions and normals in their
 * hardware buffers, and in a shadow-map viewport they are flagged as shadow receivers.
 */
#include "EntityListener.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwareBuffer.h>
#include <OgreLodStrategy.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <cmath>

#include "BillboardRules.h"
#include "CollisionSlot.h"
#include "CullingRules.h"
#include "EntityData.h"
#include "IQxView.h"
#include "IRenderingHost.h"
#include "RenderingMan.h"
#include "SceneSettings.h"

namespace {

// Constant strings, so that the look-ups below build no text per call.
const Ogre::String kShadowScheme = "shadowmap";
const Ogre::String kReceiveShadow = "receiveShadow";

Vec3 ToVec(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }
Ogre::Vector3 ToOgre(const Vec3& v) { return Ogre::Vector3(Ogre::Real(v.x), Ogre::Real(v.y), Ogre::Real(v.z)); }

// Marks the billboards as shadow receivers in passes 1 and 2 of the
// material's "shadowmap" technique, where those passes and the constant
// exist.
void SetReceiveShadow(const Ogre::Entity& entity) {
    for (std::size_t s = 0; s < entity.getNumSubEntities(); ++s) {
        const Ogre::MaterialPtr& material = entity.getSubEntity(s)->getMaterial();
        if (!material) continue;
        Ogre::Technique* technique = nullptr;
        // When several techniques carry the scheme name, the last one wins.
        for (Ogre::Technique* candidate : material->getTechniques())
            if (candidate->getName() == kShadowScheme) technique = candidate;
        if (!technique) continue;
        // Pass 0 is left alone, and the limit check keeps shorter techniques from being indexed
        // past their end.
        for (unsigned short p = 1; p <= 2 && p < technique->getNumPasses(); ++p) {
            Ogre::Pass* pass = technique->getPass(p);
            if (!pass->hasFragmentProgram()) continue;
            const Ogre::GpuProgramParametersSharedPtr& parameters = pass->getFragmentProgramParameters();
            // The look-up is asked not to throw, so a program without the constant is simply
            // skipped.
            if (parameters && parameters->_findNamedConstantDefinition(kReceiveShadow, false))
                parameters->setNamedConstant(kReceiveShadow, Ogre::Real(1));
        }
    }
}

// Turns the quads (groups of 6 indices) of one triangle-list submesh; false
// when a quad's turn is undefined and the mesh is left as it is from there.
bool TurnQuads(const Ogre::Mesh& mesh, const Ogre::SubMesh& sub, const Ogre::Affine3& world,
               const Ogre::Affine3& inverse, const Vec3& cameraDirection) {
    const Ogre::VertexData* vertexData = sub.useSharedVertices ? mesh.sharedVertexData : sub.vertexData;
    const Ogre::IndexData* indexData = sub.indexData;
    // A submesh with missing data or fewer than 6 indices is not a failure. Returning true lets
    // the later submeshes still be turned.
    if (!vertexData || !indexData || !indexData->indexBuffer || indexData->indexCount < 6) return true;
    const Ogre::VertexElement* position = vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::VertexElement* normal = vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL);
    // Only three-float positions can be rewritten in place, so other formats leave the submesh
    // untouched. Normals in any other format are simply not turned.
    if (!position || position->getType() != Ogre::VET_FLOAT3) return true;
    if (normal && normal->getType() != Ogre::VET_FLOAT3) normal = nullptr;

    const Ogre::HardwareVertexBufferSharedPtr& positionBuffer =
        vertexData->vertexBufferBinding->getBuffer(position->getSource());
    // Normals in their own buffer need a lock of their own. Normals that share the position buffer
    // reuse its lock.
    const bool separateNormals = normal && normal->getSource() != position->getSource();
    const Ogre::HardwareVertexBufferSharedPtr& normalBuffer =
        normal ? vertexData->vertexBufferBinding->getBuffer(normal->getSource()) : positionBuffer;
    const Ogre::HardwareIndexBufferSharedPtr& indexBuffer = indexData->indexBuffer;

    const std::size_t indexSize = indexBuffer->getIndexSize();
    // Indices beyond the last whole multiple of 6 are ignored, so 14 indices give 2 quads.
    const std::size_t quads = indexData->indexCount / 6;
    // The index range is locked read-only and the vertex buffers for writing. All locks are
    // released when the guards leave scope, including on the early false return.
    Ogre::HardwareBufferLockGuard indexLock(indexBuffer.get(), indexData->indexStart * indexSize, quads * 6 * indexSize,
                                            Ogre::HardwareBuffer::HBL_READ_ONLY);
    Ogre::HardwareBufferLockGuard positionLock(positionBuffer.get(), Ogre::HardwareBuffer::HBL_NORMAL);
    Ogre::HardwareBufferLockGuard normalLock;
    if (separateNormals) normalLock.lock(normalBuffer.get(), Ogre::HardwareBuffer::HBL_NORMAL);

    const bool wide = indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    const auto* narrow = static_cast<const std::uint16_t*>(indexLock.pData);
    const auto* wideIndices = static_cast<const std::uint32_t*>(indexLock.pData);
    // Counts the vertices readable from vertexStart, clipped to the buffer's size, so an index
    // past either bound is caught below.
    const std::size_t vertexCount = std::min<std::size_t>(
        vertexData->vertexCount, positionBuffer->getNumVertices() > vertexData->vertexStart
                                     ? positionBuffer->getNumVertices() - vertexData->vertexStart
                                     : 0);
    auto* positionBase = static_cast<unsigned char*>(positionLock.pData) +
                         vertexData->vertexStart * positionBuffer->getVertexSize() + position->getOffset();
    unsigned char* normalBase = nullptr;
    if (normal)
        normalBase = static_cast<unsigned char*>(separateNormals ? normalLock.pData : positionLock.pData) +
                     vertexData->vertexStart * normalBuffer->getVertexSize() + normal->getOffset();
    // Normals take only the linear part of the transform, since a translation does not apply to
    // directions.
    const Ogre::Matrix3 toWorld = world.linear();
    const Ogre::Matrix3 toLocal = inverse.linear();

    for (std::size_t q = 0; q < quads; ++q) {
        std::uint32_t vertex[6];
        bool valid = true;
        for (int c = 0; c < 6; ++c) {
            vertex[c] = wide ? wideIndices[q * 6 + c] : narrow[q * 6 + c];
            valid = valid && vertex[c] < vertexCount;
        }
        // A quad with any out-of-range index is left as it is, and the remaining quads are still
        // turned.
        if (!valid) continue;
        auto positionAt = [&](std::uint32_t v) {
            return reinterpret_cast<float*>(positionBase + v * positionBuffer->getVertexSize());
        };
        auto normalAt = [&](std::uint32_t v) {
            return reinterpret_cast<float*>(normalBase + v * normalBuffer->getVertexSize());
        };
        Vec3 p[6];
        for (int c = 0; c < 6; ++c) {
            const float* f = positionAt(vertex[c]);
            p[c] = ToVec(world * Ogre::Vector3(f[0], f[1], f[2]));
        }
        // A single angle, taken from the first triangle's world positions, turns all six entries
        // of the quad.
        const double angle = BillboardAngle(p[0], p[1], p[2], cameraDirection);
        // An undefined turn stops this submesh and, through PrepareBillboards, every later one.
        // Quads turned before it stay turned.
        if (std::isnan(angle)) return false;
        // The centre averages the vertices at entries 0, 1, 2 and 4 of the six. Turning about the
        // vertical line through it keeps the quad in place.
        const Vec3 centre = (p[0] + p[1] + p[2] + p[4]) * 0.25;
        for (int c = 0; c < 6; ++c) {
            // A vertex used twice in the quad is turned once.
            bool seen = false;
            for (int earlier = 0; earlier < c; ++earlier) seen = seen || vertex[earlier] == vertex[c];
            if (seen) continue;
            // Each vertex is turned in world space and then mapped back by the inverse transform,
            // because the buffer holds local coordinates.
            const Ogre::Vector3 local = inverse * ToOgre(centre + TurnAboutVertical(p[c] - centre, angle));
            float* f = positionAt(vertex[c]);
            f[0] = local.x;
            f[1] = local.y;
            f[2] = local.z;
            if (!normalBase) continue;
            float* n = normalAt(vertex[c]);
            // Each normal is taken to world space, turned by the same angle, and brought back to
            // local space.
            const Vec3 worldNormal = ToVec(toWorld * Ogre::Vector3(n[0], n[1], n[2]));
            const Ogre::Vector3 turned = toLocal * ToOgre(TurnAboutVertical(worldNormal, angle));
            n[0] = turned.x;
            n[1] = turned.y;
            n[2] = turned.z;
        }
    }
    return true;
}

}  // namespace

// A set override wins over the host's view. Without a host or a view, ViewState's defaults are
// returned.
EntityListener::ViewState EntityListener::CurrentViewState() const {
    if (viewOverride_) return *viewOverride_;
    ViewState state;
    IRenderingHost* host = GetRenderingMan().host();
    IQxView* view = host ? host->CurrentView() : nullptr;
    if (!view) return state;
    state.navigationState = view->GetNavigationState();
    if (Ogre::RenderWindow* window = view->GetRenderWindow()) state.windowWidth = int(window->getWidth());
    return state;
}

bool EntityListener::objectRendering(const Ogre::MovableObject* object, const Ogre::Camera* camera) {
    // An object lacking a camera or a parent node is drawn unchanged and is not counted.
    if (!object || !camera || !object->getParentNode()) return true;
    const EntityData* data = FindEntityData(*object);
    // Without settings nothing is culled, but billboards are still prepared and the object counts
    // as drawn.
    if (settings_) {
        const ViewState view = CurrentViewState();
        if (data && EdgesHidden(data->lineMesh, settings_->edgeMode, view.navigationState)) {
            ++counts_.edgesHidden;
            return false;
        }
        const CullingThresholds thresholds = ThresholdsFor(view.navigationState, settings_->reductionLevel);
        if (thresholds.cull) {
            // The distance runs from the derived bounding sphere's centre to the camera's world
            // position. The size uses the field of view of the home view from the settings.
            const Ogre::Sphere& sphere = object->getWorldBoundingSphere(true);
            const Ogre::Real distance = sphere.getCenter().distance(camera->getDerivedPosition());
            const double size = ProjectedSize(sphere.getRadius(), distance, settings_->home.fieldOfView, view.windowWidth);
            if (size < thresholds.hide) {
                ++counts_.tooSmall;
                return false;
            }
            // Occlusion is tested only for objects at or above the hide threshold but below the
            // occlusion threshold. The ray tests run only when the size test passes.
            if (size < thresholds.occlusion && Occluded(*object, *camera)) {
                ++counts_.occluded;
                return false;
            }
            if (data && !data->lastLevels.empty() && object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME) {
                // The level the engine is about to choose, from the same value
                // it uses: the distance to the mesh's bounding sphere (not to
                // the node, which may lie far from a large mesh), scaled by
                // the camera's bias.
                auto* entity = const_cast<Ogre::Entity*>(static_cast<const Ogre::Entity*>(object));
                const Ogre::MeshPtr& mesh = entity->getMesh();
                const Ogre::Real value = mesh->getLodStrategy()->getValue(object, camera);
                const unsigned level = mesh->getLodIndex(value);
                const LevelChoice choice = ChooseLevel(data->lastLevels.data(), data->lastLevels.size(), level, size);
                if (choice.skip) {
                    ++counts_.retired;
                    return false;
                }
                // The engine picks the level right after this call; a large
                // entity is held where it still has faces.
                if (choice.hold) ++counts_.held;
                // Factor 1 and a finest limit of 0 leave the engine's choice free. The coarsest
                // limit is the held level, or else 99, which undoes a hold set on an earlier call.
                const Ogre::ushort coarsest = choice.hold ? Ogre::ushort(choice.holdLevel) : Ogre::ushort(99);
                entity->setMeshLodBias(1, 0, coarsest);
            }
        }
    }
    // Billboards are turned in every pass that draws them, shadow passes included, and only once
    // nothing above has returned false.
    if (data && data->billboards && object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
        PrepareBillboards(*static_cast<const Ogre::Entity*>(object), *camera);
    ++counts_.drawn;
    return true;
}

bool EntityListener::Occluded(const Ogre::MovableObject& object, const Ogre::Camera& camera) {
    // While the collision structure is missing or not ready, nothing counts as occluded.
    if (!collision_ || !collision_->IsReady()) return false;
    const Ogre::AxisAlignedBox& box = object.getWorldBoundingBox(false);
    // A non-finite box, such as a null or infinite one, gives no probe points, so the object is
    // never occluded.
    if (!box.isFinite()) return false;
    const Vec3 eye = ToVec(camera.getDerivedPosition());
    const OcclusionProbe probe = OcclusionProbePoints(ToVec(box.getMinimum()), ToVec(box.getMaximum()), eye);
    // The object is hidden only when both rays, to the nearest top corner and to its edge's
    // middle, are blocked. The second ray is traced only if the first is blocked.
    return rayTrace_.IsOccluded(probe.corner - eye, eye, *collision_) &&
           rayTrace_.IsOccluded(probe.edgeMiddle - eye, eye, *collision_);
}

void EntityListener::PrepareBillboards(const Ogre::Entity& entity, const Ogre::Camera& camera) {
    const Ogre::Viewport* viewport = camera.getViewport();
    // Receivers are flagged only in viewports that use the shadow-map material scheme, before the
    // quads are turned.
    if (viewport && viewport->getMaterialScheme() == kShadowScheme) SetReceiveShadow(entity);

    const Ogre::MeshPtr& mesh = entity.getMesh();
    const Ogre::Node* node = entity.getParentNode();
    if (!mesh || !node) return;
    const Ogre::Affine3& world = node->_getFullTransform();
    const Ogre::Affine3 inverse = world.inverse();
    // Only the camera's direction is used, not its position, so every quad turns to the same
    // heading rather than toward the eye.
    const Vec3 direction = ToVec(camera.getDerivedDirection());
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        // Only triangle lists are turned. Line lists and other operation types are skipped.
        if (sub->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST) continue;
        if (!TurnQuads(*mesh, *sub, world, inverse, direction)) return;
    }
}
