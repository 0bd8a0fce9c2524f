/*
 * Writes PackMesh geometry to engine mesh files, and reads such files back for checks, using the
 * engine's managers without a renderer. A HeadlessOgre must exist first: its Impl constructs the
 * log, resource group, level-of-detail, buffer, material, skeleton and mesh managers whose
 * singletons the functions here look up. WriteOgreMesh creates a manual mesh, fills one submesh
 * per non-empty PackSubMesh through FillSubMesh, sets the bounds and exports the mesh.
 * ReadOgreMeshSummary imports a file into a manual mesh and counts what it holds. Both discard
 * their mesh afterwards, after success and after engine errors alike, so its resource name is free
 * again.
 */
#include "OgreMeshWriter.h"

#include <OGRE/Ogre.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLodStrategyManager.h>
#include <OGRE/OgreMeshSerializer.h>

#include <cstring>
#include <fstream>

#include "PackError.h"

// Members are constructed in declaration order and destroyed in reverse, so the log manager
// outlives every other manager.
struct HeadlessOgre::Impl {
    Ogre::LogManager logManager;
    Ogre::ResourceGroupManager resourceGroupManager;
    Ogre::LodStrategyManager lodStrategyManager;
    Ogre::DefaultHardwareBufferManager bufferManager;
    Ogre::MaterialManager materialManager;
    Ogre::SkeletonManager skeletonManager;
    Ogre::MeshManager meshManager;

    Impl() {
        // Engine log lines are of no use to the packer's user: keep them off
        // the console and out of the file system.
        logManager.createLog("tessarine-pack.log", true, false, true);
        // Readies the material manager before WriteOgreMesh asks it for materials.
        materialManager.initialise();
    }
};

namespace {

// A manual mesh that was never loaded keeps its submeshes through unload:
// free them before the mesh goes.
void DiscardMesh(const Ogre::MeshPtr& mesh) {
    while (mesh->getNumSubMeshes() > 0) mesh->destroySubMesh(0);
    // Removing the mesh from the manager frees its resource name, so the same name can be created
    // again by a later write or check.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

}  // namespace

HeadlessOgre::HeadlessOgre() : impl_(std::make_unique<Impl>()) {}
HeadlessOgre::~HeadlessOgre() = default;

namespace {

// Gives the submesh its own vertex data in the two-binding layout: binding 0 interleaves the
// normal at byte 0 and the texture coordinate at byte 12 (a 20-byte stride), and binding 1 holds
// tightly packed positions.
void FillSubMesh(Ogre::SubMesh* target, const PackSubMesh& source) {
    const std::size_t vertexCount = source.VertexCount();
    // Indices are written as 16-bit values, which bounds the vertex count.
    if (vertexCount > 65535) throw PackError("internal: submesh with more than 65,535 vertices");
    target->useSharedVertices = false;
    target->operationType = source.lines ? Ogre::RenderOperation::OT_LINE_LIST : Ogre::RenderOperation::OT_TRIANGLE_LIST;
    target->vertexData = new Ogre::VertexData();
    target->vertexData->vertexCount = vertexCount;
    Ogre::VertexDeclaration* declaration = target->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(0, 12, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    declaration->addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);

    Ogre::HardwareBufferManager& manager = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr attributes =
        manager.createVertexBuffer(5 * sizeof(float), vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The vector is value-initialised, so missing data stays zero: a vertex without a normal gets
    // (0, 1, 0) from the else branch, and one without texture coordinates gets (0, 0).
    std::vector<float> interleaved(vertexCount * 5);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        float* out = &interleaved[v * 5];
        // A normal is used only when all three of its floats are present: with 6 normal floats,
        // vertices 0 and 1 get theirs and vertex 2 falls back.
        if (source.normals.size() >= (v + 1) * 3)
            std::memcpy(out, &source.normals[v * 3], 3 * sizeof(float));
        else
            out[1] = 1;
        if (source.uvs.size() >= (v + 1) * 2) std::memcpy(out + 3, &source.uvs[v * 2], 2 * sizeof(float));
    }
    attributes->writeData(0, attributes->getSizeInBytes(), interleaved.data(), true);
    Ogre::HardwareVertexBufferSharedPtr positions =
        manager.createVertexBuffer(3 * sizeof(float), vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // Copies vertexCount × 12 bytes straight from the positions, three floats per vertex.
    positions->writeData(0, positions->getSizeInBytes(), source.positions.data(), true);
    target->vertexData->vertexBufferBinding->setBinding(0, attributes);
    target->vertexData->vertexBufferBinding->setBinding(1, positions);

    // Each index is narrowed to 16 bits.
    std::vector<std::uint16_t> indices(source.indices.begin(), source.indices.end());
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = manager.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    target->indexData->indexBuffer = indexBuffer;
    target->indexData->indexCount = indices.size();
    target->indexData->indexStart = 0;
}

}  // namespace

// Builds a throwaway manual mesh named "pack_" + mesh.name + ".mesh", fills it, exports it to
// `path` and discards it.
void WriteOgreMesh(const PackMesh& mesh, const std::vector<std::string>& materialNames, const std::string& path) {
    const std::string resourceName = "pack_" + mesh.name + ".mesh";
    Ogre::MeshManager& meshManager = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr target = meshManager.createManual(resourceName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    try {
        for (const PackSubMesh& sub : mesh.subMeshes) {
            // Submeshes without indices are left out of the file.
            if (sub.indices.empty()) continue;
            Ogre::SubMesh* subMesh = target->createSubMesh();
            FillSubMesh(subMesh, sub);
            // The serializer stores the name of the material object, so a
            // stand-in of that name must exist; the real one is the script's.
            const std::string& materialName = materialNames.at(static_cast<std::size_t>(sub.material));
            // createOrRetrieve returns the existing material of that name when there is one, so
            // submeshes with the same material share one object.
            Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(
                Ogre::MaterialManager::getSingleton()
                    .createOrRetrieve(materialName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME)
                    .first);
            subMesh->setMaterial(material);
        }
        const Bounds3 bounds = mesh.ComputeBounds();
        if (bounds.Empty()) throw PackError(mesh.name + ": the mesh has no vertices");
        // The bounds are set by hand from the PackMesh; false leaves the box unpadded.
        target->_setBounds(Ogre::AxisAlignedBox(Ogre::Vector3(bounds.min[0], bounds.min[1], bounds.min[2]),
                                                Ogre::Vector3(bounds.max[0], bounds.max[1], bounds.max[2])),
                           false);
        target->_setBoundingSphereRadius(mesh.BoundingRadius());
        // Edge lists are built by the viewer for the meshes that cast shadows.
        target->setAutoBuildEdgeLists(false);
        Ogre::MeshSerializer serializer;
        serializer.exportMesh(target.get(), path);
    } catch (const Ogre::Exception& e) {
        // Engine errors become a PackError that names the output file, thrown after the mesh is
        // discarded.
        DiscardMesh(target);
        throw PackError(path + ": cannot write the mesh: " + e.getDescription());
    }
    DiscardMesh(target);
}

namespace {

// Collects the material names as stored, before the engine looks them up.
class MaterialNameRecorder : public Ogre::MeshSerializerListener {
public:
    // Keeps each material name exactly as the serializer reports it; the other two hooks do
    // nothing.
    void processMaterialName(Ogre::Mesh*, Ogre::String* name) override { names.push_back(*name); }
    void processSkeletonName(Ogre::Mesh*, Ogre::String*) override {}
    void processMeshCompleted(Ogre::Mesh*) override {}
    std::vector<std::string> names;
};

}  // namespace

// Imports the file into a manual mesh named "check_" + path and totals its submeshes, vertices,
// triangles and line segments. It clears a layout flag when any submesh departs from the layout
// WriteOgreMesh writes.
OgreMeshSummary ReadOgreMeshSummary(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    // Opening the file here gives a plain message for a missing file instead of an engine error.
    if (!probe) throw PackError(path + ": cannot be opened");
    Ogre::MeshManager& meshManager = Ogre::MeshManager::getSingleton();
    const std::string resourceName = "check_" + path;
    Ogre::MeshPtr mesh = meshManager.createManual(resourceName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    OgreMeshSummary summary;
    try {
        // false: the stream does not own `probe`, which lives in this function's frame.
        Ogre::DataStreamPtr stream(OGRE_NEW Ogre::FileStreamDataStream(path, &probe, false));
        Ogre::MeshSerializer serializer;
        MaterialNameRecorder recorder;
        // The listener records each material name as stored in the file.
        serializer.setListener(&recorder);
        serializer.importMesh(stream, mesh.get());
        summary.materialNames = recorder.names;
        summary.subMeshes = mesh->getNumSubMeshes();
        for (unsigned i = 0; i < mesh->getNumSubMeshes(); ++i) {
            const Ogre::SubMesh* sub = mesh->getSubMesh(i);
            // A submesh that uses shared vertices is measured on the mesh's shared vertex data.
            const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
            summary.vertices += data->vertexCount;
            const Ogre::VertexElement* position =
                data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
            // Positions must sit at source 1, offset 0, as three floats, and binding 1 must have a
            // 12-byte stride.
            if (!position || position->getSource() != 1 || position->getOffset() != 0 ||
                position->getType() != Ogre::VET_FLOAT3 ||
                data->vertexBufferBinding->getBuffer(1)->getVertexSize() != 12)
                summary.positionsAtBinding1 = false;
            if (sub->indexData->indexBuffer->getType() != Ogre::HardwareIndexBuffer::IT_16BIT) summary.indices16 = false;
            // Counts come from the index counts: 36 triangle-list indices are 12 triangles, and 10
            // line-list indices are 5 segments.
            if (sub->operationType == Ogre::RenderOperation::OT_LINE_LIST)
                summary.lineSegments += sub->indexData->indexCount / 2;
            else
                summary.triangles += sub->indexData->indexCount / 3;
        }
    } catch (const Ogre::Exception& e) {
        DiscardMesh(mesh);
        throw PackError(path + ": not a readable mesh: " + e.getDescription());
    }
    DiscardMesh(mesh);
    return summary;
}
