// Opening the demo package up to its first rendered frame, against unpacking
// it and loading all its meshes through the engine alone; then the frame
// time of the still view at 1280x720. Runs under its own Xvfb when there is
// no display. The open is a one-shot, stateful operation, so it is timed
// directly rather than repeated by the benchmark library.
//
// With an argument the program times one thing in a process of its own, so
// that the GL driver's shader cache and the file cache treat both alike
// (open_vs_floor.sh alternates them):
//   open   our open of the package to its first frame;
//   floor  the fair floor: the same package unpacked, its meshes, materials
//          and textures loaded into a bare engine scene with the same render
//          system and window, every placement of the stored object set
//          shown, one frame rendered;
//   raw    the floor's scene, then the bytes of its vertex and index
//          buffers and of its textures (the reference of the memory goal).
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <wx/init.h>

#include "ArchiveUnpacker.h"
#include "QxData.h"
#include "SceneRecordsFile.h"
#include "SceneSettingsFile.h"
#include "RenderingMan.h"
#include "TempDirectory.h"
#include "WorkspaceFiles.h"
#include "XvfbServer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The baseline: what any viewer must do at least — unpack the package and
// have the engine load every mesh it holds.
double UnpackAndLoadMeshes(const std::string& package, const std::string& folder) {
    const auto start = Clock::now();
    UnpackArchive(package, folder);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(folder + "/scene.zip", "Zip", "Baseline", false);
    groups.initialiseResourceGroup("Baseline");
    const Ogre::StringVectorPtr meshes = groups.findResourceNames("Baseline", "*.mesh");
    for (const std::string& name : *meshes)
        Ogre::MeshManager::getSingleton().load(name, "Baseline");
    const double seconds = Seconds(start);
    Ogre::MeshManager::getSingleton().removeAll();
    groups.destroyResourceGroup("Baseline");
    return seconds;
}
// The floor: what any viewer built on the engine does to show the package.
double BareEngineOpenToFirstFrame(Ogre::Root& root, Ogre::RenderWindow& window, const std::string& package,
                                  const std::string& folder) {
    const auto start = Clock::now();
    UnpackArchive(package, folder);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(folder, "FileSystem", "Floor", false);
    groups.addResourceLocation(folder + "/scene.zip", "Zip", "Floor", false);
    groups.initialiseResourceGroup("Floor");  // parses the material scripts
    const SceneRecords records = ReadSceneRecords(folder);
    const SceneSettings settings = ReadSceneSettings(folder, records.version);
    Ogre::SceneManager* scene = root.createSceneManager();
    scene->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f));
    const int setIndex = std::clamp(settings.currentObjectSetIndex, 0, int(records.objectSets.size()) - 1);
    if (!records.objectSets.empty()) {
        for (const EntityPlacement& placement : records.objectSets[std::size_t(setIndex)].entities) {
            Ogre::Entity* entity =
                scene->createEntity(Ogre::MeshManager::getSingleton().load(placement.meshName + ".mesh", "Floor"));
            Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(
                Ogre::Vector3(placement.position.x, placement.position.y, placement.position.z),
                Ogre::Quaternion(placement.orientation.w, placement.orientation.x, placement.orientation.y,
                                 placement.orientation.z));
            node->setScale(placement.scale.x, placement.scale.y, placement.scale.z);
            node->attachObject(entity);
        }
    }
    Ogre::Light* sun = scene->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = scene->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(Ogre::Vector3(0.3f, -1, 0.2f).normalisedCopy(), Ogre::Node::TS_WORLD);
    Ogre::Camera* camera = scene->createCamera("FloorCamera");
    camera->setNearClipDistance(0.05f);
    camera->setAutoAspectRatio(true);
    Ogre::SceneNode* eye = scene->getRootSceneNode()->createChildSceneNode();
    eye->attachObject(camera);
    eye->setPosition(settings.home.position.x, settings.home.position.y, settings.home.position.z);
    eye->setOrientation(settings.home.orientation.w, settings.home.orientation.x, settings.home.orientation.y,
                        settings.home.orientation.z);
    camera->setFOVy(Ogre::Radian(settings.home.fieldOfView));
    window.addViewport(camera);
    root.renderOneFrame();
    window.update(false);
    const double seconds = Seconds(start);
    std::cout << "floor: " << window.getStatistics().triangleCount << " triangles, "
              << window.getStatistics().batchCount << " batches\n";
    return seconds;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    XvfbServer xvfb;
    if (!std::getenv("DISPLAY")) xvfb.Start(1280, 800);
    wxInitializer wx;
    // The demo, or the package TESSARINE_BENCH_PACKAGE names (the synthetic
    // one of make_synthetic_package.py, say).
    const char* chosen = std::getenv("TESSARINE_BENCH_PACKAGE");
    const std::string package = chosen ? chosen : std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";

    // The engine's log goes beside the benchmark, not into the working directory.
    auto* logs = new Ogre::LogManager;
    logs->createLog(std::string(TESSARINE_BINARY_DIR) + "/bench_open_scene.log", true, false, false);
    Ogre::Root root("", "", "");
    for (const char* plugin : {"Plugin_OctreeSceneManager", "RenderSystem_GL", "Codec_FreeImage"})
        root.loadPlugin(std::string(TESSARINE_OGRE_PLUGIN_DIR) + "/" + plugin);
    RenderingMan& manager = GetRenderingMan();
    manager.Initialise(&root);
    Ogre::NameValuePairList options{{"vsync", "false"}, {"FSAA", "0"}};
    Ogre::RenderWindow* window = root.createRenderWindow("Bench", 1280, 720, false, &options);
    window->setAutoUpdated(false);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    TempDirectory temp;
    if (mode == "floor" || mode == "raw") {
        const double floor = BareEngineOpenToFirstFrame(root, *window, package, temp / "floor");
        std::cout << "floor_seconds=" << floor << "\n";
        if (mode == "raw") {
            std::size_t geometry = 0, textures = 0;
            for (const auto& [handle, resource] : Ogre::MeshManager::getSingleton().getResourceIterator()) {
                auto* mesh = static_cast<Ogre::Mesh*>(resource.get());
                auto add = [&](const Ogre::VertexData* vertices, const Ogre::IndexData* indices) {
                    if (vertices)
                        for (const auto& [source, buffer] : vertices->vertexBufferBinding->getBindings())
                            geometry += buffer->getSizeInBytes();
                    if (indices && indices->indexBuffer) geometry += indices->indexBuffer->getSizeInBytes();
                };
                add(mesh->sharedVertexData, nullptr);
                for (unsigned i = 0; i < mesh->getNumSubMeshes(); ++i) {
                    const Ogre::SubMesh* sub = mesh->getSubMesh(i);
                    add(sub->useSharedVertices ? nullptr : sub->vertexData, sub->indexData);
                }
            }
            for (const auto& [handle, resource] : Ogre::TextureManager::getSingleton().getResourceIterator()) {
                auto* texture = static_cast<Ogre::Texture*>(resource.get());
                if (texture->isLoaded()) textures += texture->getSize();
            }
            std::cout << "raw_geometry_bytes=" << geometry << "\nraw_texture_bytes=" << textures << "\n";
        }
        manager.Reset();
        return 0;
    }
    const double baseline = mode == "open" ? 0 : UnpackAndLoadMeshes(package, temp / "baseline");

    fs::create_directory(temp / "workspace");
    QxData document(&root);
    const auto start = Clock::now();
    // As the viewer opens: the first frame is drawn while the tree builds.
    if (!document.Open(package, temp / "workspace", nullptr, QxData::CollisionWait::Later)) {
        std::cerr << "cannot open " << package << "\n";
        return 1;
    }
    const double documentOpen = Seconds(start);
    manager.CreateViewport(window, "MainViewport", document.camera(), Ogre::ColourValue::Black);
    manager.RenderView("MainViewport", false);
    document.WaitForCollisionTree();
    const double open = Seconds(start);
    if (mode == "open") {
        std::cout << "open: " << window->getStatistics().triangleCount << " triangles, "
                  << window->getStatistics().batchCount << " batches\n"
                  << "open_seconds=" << open << "\n  of which the document's open: " << documentOpen << "\n";
        manager.Reset();
        return 0;
    }

    constexpr int kFrames = 60;
    const auto frames = Clock::now();
    for (int i = 0; i < kFrames; ++i) manager.RenderView("MainViewport", false);
    const double frameSeconds = Seconds(frames) / kFrames;

    std::cout << "unpack + load all meshes: " << baseline * 1000 << " ms\n"
              << "open -> first frame:      " << open * 1000 << " ms\n"
              << "  of which the document's open: " << documentOpen * 1000 << " ms\n"
              << "  and the first frame:          " << (open - documentOpen) * 1000 << " ms\n"
              << "ratio: " << open / baseline << " (goal <= 1.5)\n"
              << "still frame at 1280x720:  " << frameSeconds * 1000 << " ms (" << 1 / frameSeconds
              << " fps, " << window->getStatistics().triangleCount << " triangles)\n";
    manager.Reset();
    return 0;
}
