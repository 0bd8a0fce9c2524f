/*
 * Turns a scene package into a SunScene. It unpacks the package into a scratch folder and reads
 * the records and main.cfg for the site and the opening object set. It then loads each placed
 * entity's mesh through Ogre without a render system and flattens its triangle sub-meshes into
 * world-space surfaces. Every surface widens the bounds, but only opaque parts of casting entities
 * join the caster arrays. Material scripts are read only for their depth-write setting, which
 * decides opacity and, together with lamp names and billboard meshes, decides casting. Errors are
 * thrown as runtime_error prefixed with the package path, and the scratch folder and engine are
 * scoped objects that clean up on every exit.
 */
#include "SunPackage.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMeshSerializer.h>

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "ArchiveUnpacker.h"
#include "MaterialDepthWrites.h"
#include "NameMapFile.h"
#include "SceneRecordsFile.h"
#include "SceneSettingsFile.h"
#include "WorkspaceFiles.h"
#include "ZipDirectory.h"

namespace {

// All resources of a read live in this one group, which BareEngine destroys on the way out.
constexpr const char* kGroup = "TessarineSun";
constexpr const char* kResourceArchive = "scene.zip";
// Both marks match as substrings: the billboard mark against the mesh name as written, and the
// lamp mark against the lowercased authored material name.
constexpr const char* kBillboardMark = "Billboards";
constexpr const char* kLampMark = "mylamp";

// A private scratch folder for the unpacked package, gone on every way out.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, writing through
        // the string's buffer.
        std::string pattern = TemporaryDirectory() + "/tessarine-sun-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + TemporaryDirectory());
        path_ = pattern;
    }
    // Because removal happens in the destructor, the folder also goes when anything after
    // construction throws.
    ~ScratchFolder() { RemoveDirectoryTree(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The engine's managers without a render system: buffers live in memory.
class BareEngine {
public:
    BareEngine() {
        logs_ = std::make_unique<Ogre::LogManager>();
        // The log is the default one, with no debugger output and no file output.
        logs_->createLog("tessarine-sun", true, false, true);
        // With empty plugin, config and log file names, no plugins are loaded and no config file
        // is read.
        root_ = std::make_unique<Ogre::Root>("", "", "");
        buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    }
    // Meshes are removed before the buffer manager goes, because their in-memory buffers came from
    // it. Root and the log then follow, in the reverse of their creation order.
    ~BareEngine() {
        Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
        if (groups && groups->resourceGroupExists(kGroup)) groups->destroyResourceGroup(kGroup);
        Ogre::MeshManager::getSingleton().removeAll();
        buffers_.reset();
        root_.reset();
        logs_.reset();
    }

private:
    std::unique_ptr<Ogre::LogManager> logs_;
    std::unique_ptr<Ogre::Root> root_;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
};

// An empty zip is left out. An unreadable one returns false, so adding it surfaces the Zip
// archive's own error.
bool IsEmptyZip(const std::string& path) {
    try {
        return ReadZipDirectory(path).empty();
    } catch (const std::exception&) {
        return false;  // the engine's reader reports what is wrong with it
    }
}

// A missing file yields empty text, and HasSiteKeys then rejects that text.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether main.cfg names the observer's place itself; missing keys would
// silently take a default place somewhere else on the globe.
bool HasSiteKeys(const std::string& mainCfg) {
    // Only keys under a [Settings] header count, and a header without a closing ']' turns that
    // section off. Keys are trimmed on both sides; for example, "  ObserverLatitude = 51" gives
    // the key ObserverLatitude. Values are not checked here.
    bool inSettings = false, latitude = false, longitude = false;
    std::istringstream lines(mainCfg);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        line = line.substr(start);
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            inSettings = close != std::string::npos && line.substr(1, close - 1) == "Settings";
            continue;
        }
        if (!inSettings) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        latitude = latitude || key == "ObserverLatitude";
        longitude = longitude || key == "ObserverLongitude";
    }
    return latitude && longitude;
}

std::string Lower(std::string text) {
    // The cast to unsigned char avoids passing a negative char to tolower, which is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Ogre builds this as translate·rotate·scale, so scale applies first; the quaternion takes w
// first.
Ogre::Affine3 Transform(const EntityPlacement& p) {
    Ogre::Affine3 m;
    m.makeTransform(Ogre::Vector3(p.position.x, p.position.y, p.position.z),
                    Ogre::Vector3(p.scale.x, p.scale.y, p.scale.z),
                    Ogre::Quaternion(p.orientation.w, p.orientation.x, p.orientation.y, p.orientation.z));
    return m;
}

// Reads the triangles of one sub-mesh through `world`.
void ReadTriangles(const Ogre::Mesh& mesh, const Ogre::SubMesh& sub, const Ogre::Affine3& world, SunSurface& out) {
    const Ogre::IndexData* indexData = sub.indexData;
    // Sub-meshes with fewer than three indices or no index buffer add nothing.
    if (!indexData || !indexData->indexBuffer || indexData->indexCount < 3) return;
    const Ogre::VertexData* vertexData = sub.useSharedVertices ? mesh.sharedVertexData : sub.vertexData;
    if (!vertexData) return;
    const Ogre::VertexElement* position = vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Only float3 positions are read. A normal of another type is dropped, and the winding alone
    // then decides the facing side.
    if (!position || position->getType() != Ogre::VET_FLOAT3) return;
    const Ogre::VertexElement* normal = vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL);
    if (normal && normal->getType() != Ogre::VET_FLOAT3) normal = nullptr;

    const Ogre::HardwareVertexBufferSharedPtr& pbuf = vertexData->vertexBufferBinding->getBuffer(position->getSource());
    if (!pbuf) return;
    Ogre::HardwareVertexBufferSharedPtr nbuf;
    if (normal) nbuf = vertexData->vertexBufferBinding->getBuffer(normal->getSource());

    const Ogre::HardwareIndexBufferSharedPtr& ibuf = indexData->indexBuffer;
    const std::size_t indexSize = ibuf->getIndexSize();
    Ogre::HardwareBufferLockGuard indexLock(ibuf.get(), indexData->indexStart * indexSize,
                                            indexData->indexCount * indexSize, Ogre::HardwareBuffer::HBL_READ_ONLY);
    Ogre::HardwareBufferLockGuard positionLock(pbuf.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);
    std::unique_ptr<Ogre::HardwareBufferLockGuard> normalLock;
    const unsigned char* normalBase = nullptr;
    if (nbuf) {
        // When normals share the position buffer, the position lock's data is reused instead of
        // locking the same buffer a second time.
        if (nbuf == pbuf) {
            normalBase = static_cast<const unsigned char*>(positionLock.pData);
        } else {
            normalLock = std::make_unique<Ogre::HardwareBufferLockGuard>(nbuf.get(), Ogre::HardwareBuffer::HBL_READ_ONLY);
            normalBase = static_cast<const unsigned char*>(normalLock->pData);
        }
    }
    // Indices count from vertexStart, so an index at or past `count` is out of range and its
    // triangle is skipped.
    const std::size_t count =
        pbuf->getNumVertices() > vertexData->vertexStart ? pbuf->getNumVertices() - vertexData->vertexStart : 0;
    const std::size_t pstride = pbuf->getVertexSize();
    const unsigned char* pbase =
        static_cast<const unsigned char*>(positionLock.pData) + vertexData->vertexStart * pstride + position->getOffset();
    const std::size_t nstride = nbuf ? nbuf->getVertexSize() : 0;
    if (normalBase) normalBase += vertexData->vertexStart * nstride + normal->getOffset();
    const bool wide = ibuf->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    const auto* idx16 = static_cast<const std::uint16_t*>(indexLock.pData);
    const auto* idx32 = static_cast<const std::uint32_t*>(indexLock.pData);

    // Normals go through the inverse transpose of the linear part, so non-uniform scale keeps them
    // perpendicular to the surface.
    const Ogre::Matrix3 normalMatrix = world.linear().inverse().transpose();
    const std::size_t triangles = indexData->indexCount / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        Ogre::Vector3 corner[3];
        Ogre::Vector3 shown = Ogre::Vector3::ZERO;
        bool valid = true;
        for (int c = 0; c < 3; ++c) {
            const std::size_t v = wide ? idx32[t * 3 + c] : idx16[t * 3 + c];
            if (v >= count) {
                valid = false;
                break;
            }
            const auto* p = reinterpret_cast<const float*>(pbase + v * pstride);
            corner[c] = world * Ogre::Vector3(p[0], p[1], p[2]);
            if (normalBase) {
                const auto* n = reinterpret_cast<const float*>(normalBase + v * nstride);
                // Vertex normals are summed without normalising, because only the sign of their
                // dot with the face normal is used.
                shown += normalMatrix * Ogre::Vector3(n[0], n[1], n[2]);
            }
        }
        if (!valid) continue;
        Ogre::Vector3 face = (corner[1] - corner[0]).crossProduct(corner[2] - corner[0]);
        const Ogre::Real length = face.length();
        // The negated test also rejects a NaN length, so degenerate and non-finite triangles are
        // dropped.
        if (!(length > 0) || !std::isfinite(length)) continue;
        face /= length;
        // The side the surface is shaded on: its vertex normals say which.
        if (normalBase && face.dotProduct(shown) < 0) face = -face;
        // Corners are stored per triangle without sharing: nine floats of vertices and three of
        // normal for each triangle.
        for (int c = 0; c < 3; ++c) out.vertices.insert(out.vertices.end(), {corner[c].x, corner[c].y, corner[c].z});
        out.normals.insert(out.normals.end(), {face.x, face.y, face.z});
    }
}

}  // namespace

SunScene ReadSunScene(const std::string& packagePath) {
    const std::string where = packagePath + ": ";
    {
        // The probe sits in its own scope so the file is closed again. It separates an unreadable
        // path from a file that is not a package.
        std::ifstream probe(packagePath, std::ios::binary);
        if (!probe) throw std::runtime_error(where + "cannot be read");
    }
    ScratchFolder scratch;
    try {
        UnpackArchive(packagePath, scratch.path());
    } catch (const std::exception& e) {
        throw std::runtime_error(where + "not a scene package (" + e.what() + ")");
    }

    SceneRecords records;
    try {
        records = ReadSceneRecords(scratch.path());
    } catch (const std::exception& e) {
        throw std::runtime_error(where + e.what());
    }
    const std::string mainCfg = ReadText(scratch.path() + "/" + kSceneSettingsFileName);
    // This check comes before ReadSceneSettings, whose defaults for missing keys would otherwise
    // pass unnoticed.
    if (!HasSiteKeys(mainCfg))
        throw std::runtime_error(where + "has no site: its main.cfg names no observer latitude and longitude");
    const SceneSettings settings = ReadSceneSettings(scratch.path(), records.version);

    SunScene scene;
    scene.site.latitude = settings.observerLatitude;
    scene.site.longitude = settings.observerLongitude;
    scene.site.sunAzimuth = settings.sunAzimuth;
    // The tests are written negated so that NaN fails: for example, !(NaN ≤ 90) is true, so a NaN
    // latitude is rejected.
    if (!(std::fabs(scene.site.latitude) <= 90) || !(std::fabs(scene.site.longitude) <= 180) ||
        !std::isfinite(scene.site.sunAzimuth))
        throw std::runtime_error(where + "has an unusable site: latitude " + std::to_string(scene.site.latitude) +
                                 ", longitude " + std::to_string(scene.site.longitude));
    scene.objectSet = settings.currentObjectSetIndex;
    if (scene.objectSet < 0 || std::size_t(scene.objectSet) >= records.objectSets.size())
        throw std::runtime_error(where + "opens with object set " + std::to_string(scene.objectSet) + ", which it does not hold");
    const ObjectSet& set = records.objectSets[std::size_t(scene.objectSet)];

    NameMap names;
    try {
        ReadNameMap(scratch.path(), names);
    } catch (const std::exception&) {
        names.clear();  // without authored names, materials go by their own names
    }

    BareEngine engine;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup(kGroup, false);
    // The unpacked folder is always searched, and the archive inside it is added below only when
    // it exists and is not empty.
    groups.addResourceLocation(scratch.path(), "FileSystem", kGroup, false);
    const std::string archive = scratch.path() + "/" + kResourceArchive;
    std::ifstream archiveProbe(archive);
    if (archiveProbe && !IsEmptyZip(archive)) {
        try {
            groups.addResourceLocation(archive, "Zip", kGroup, false);
        } catch (const Ogre::Exception& e) {
            throw std::runtime_error(where + "its " + kResourceArchive + " cannot be read (" + e.getDescription() + ")");
        }
    }

    // Maps each material name to whether it writes depth, filled from every material script found
    // in the group.
    std::map<std::string, bool> depthWrites;
    const Ogre::StringVectorPtr scripts = groups.findResourceNames(kGroup, "*.material");
    for (const std::string& script : *scripts) {
        Ogre::DataStreamPtr stream = groups.openResource(script, kGroup);
        ReadMaterialDepthWrites(stream->getAsString(), depthWrites);
    }

    // A sub-mesh knows its material only when the material exists: empty
    // ones stand in for the scripts, which are never compiled here.
    for (const auto& material : depthWrites)
        if (!Ogre::MaterialManager::getSingleton().resourceExists(material.first, kGroup))
            Ogre::MaterialManager::getSingleton().create(material.first, kGroup);

    Ogre::MeshSerializer serializer;
    std::map<std::string, Ogre::MeshPtr> meshes;
    // Meshes are cached by name, so entities placing the same mesh share one import. A missing
    // .mesh fails the whole package.
    auto meshFor = [&](const std::string& name) {
        auto found = meshes.find(name);
        if (found != meshes.end()) return found->second;
        const std::string file = name + ".mesh";
        if (!groups.resourceExists(kGroup, file)) throw std::runtime_error(where + "has no mesh " + file);
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kGroup);
        try {
            serializer.importMesh(groups.openResource(file, kGroup), mesh.get());
        } catch (const Ogre::Exception& e) {
            throw std::runtime_error(where + "its mesh " + file + " cannot be read (" + e.getDescription() + ")");
        }
        meshes[name] = mesh;
        return mesh;
    };

    const Ogre::Affine3 root = Transform(set.placement);
    for (const EntityPlacement& placement : set.entities) {
        const Ogre::MeshPtr mesh = meshFor(placement.meshName);
        // The object set's placement applies after the entity's own transform.
        const Ogre::Affine3 world = root * Transform(placement);
        const bool billboards = placement.meshName.find(kBillboardMark) != std::string::npos;
        if (billboards) ++scene.billboardMeshes;

        // The viewer's casters: the instance casts, some sub-mesh writes
        // depth, and none is a lamp.
        bool writesDepth = false, lamp = !placement.castShadows;
        std::vector<SunSurface> parts;
        std::vector<bool> opaque;
        for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
            if (sub->operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST) continue;
            const auto known = depthWrites.find(sub->getMaterialName());
            // A material found in no script counts as writing depth.
            const bool depth = known == depthWrites.end() || known->second;
            const std::string authored = LookUpAuthoredName(names, sub->getMaterialName());
            if (depth) {
                writesDepth = true;
                // Only depth-writing sub-meshes can mark an entity as a lamp.
                if (Lower(authored).find(kLampMark) != std::string::npos) lamp = true;
            }
            SunSurface part;
            part.meshName = placement.meshName;
            part.materialName = authored.empty() ? sub->getMaterialName() : authored;
            ReadTriangles(*mesh, *sub, world, part);
            // Sub-meshes that yield no triangle are dropped before either vector grows, so parts
            // and opaque stay index-aligned.
            if (part.normals.empty()) continue;
            parts.push_back(std::move(part));
            opaque.push_back(depth);
        }
        const bool caster = writesDepth && !lamp && !billboards;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const SunSurface& part = parts[i];
            for (std::size_t v = 0; v < part.vertices.size(); v += 3)
                for (int a = 0; a < 3; ++a) {
                    const float x = part.vertices[v + a];
                    // The first vertex sets both min and max. hasBounds turns on after its z, so
                    // later vertices compare against it.
                    if (!scene.hasBounds) scene.boundsMin[a] = scene.boundsMax[a] = x;
                    scene.boundsMin[a] = std::min(scene.boundsMin[a], x);
                    scene.boundsMax[a] = std::max(scene.boundsMax[a], x);
                    if (a == 2) scene.hasBounds = true;
                }
            // Non-opaque parts of a caster, and every part of a non-caster, still become surfaces
            // and widen the bounds, but cast nothing.
            if (caster && opaque[i]) {
                const std::uint32_t first = std::uint32_t(scene.casterVertices.size() / 3);
                scene.casterVertices.insert(scene.casterVertices.end(), part.vertices.begin(), part.vertices.end());
                // The indices run in sequence because corners are unshared: the triangle at
                // position j of the part uses first+3j to first+3j+2.
                for (std::uint32_t k = 0; k < part.vertices.size() / 3; ++k) scene.casterTriangles.push_back(first + k);
            }
            scene.surfaces.push_back(std::move(parts[i]));
        }
    }
    return scene;
}
