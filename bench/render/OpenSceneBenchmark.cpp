// Opening the demo package up to its first rendered frame, against unpacking
// it and loading all its meshes through the engine alone; then the frame
// time of the still view at 1280x720. Runs under its own Xvfb when there is
// no display. The open is a one-shot, stateful operation, so it is timed
// directly rather than repeated by the benchmark library.
#include <Ogre.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include <wx/init.h>

#include "ArchiveUnpacker.h"
#include "QxData.h"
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
}  // namespace

int main() {
    XvfbServer xvfb;
    if (!std::getenv("DISPLAY")) xvfb.Start(1280, 800);
    wxInitializer wx;
    const std::string package = std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts";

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
    const double baseline = UnpackAndLoadMeshes(package, temp / "baseline");

    fs::create_directory(temp / "workspace");
    QxData document(&root);
    const auto start = Clock::now();
    if (!document.Open(package, temp / "workspace")) {
        std::cerr << "cannot open " << package << "\n";
        return 1;
    }
    const double documentOpen = Seconds(start);
    manager.CreateViewport(window, "MainViewport", document.camera(), Ogre::ColourValue::Black);
    manager.RenderView("MainViewport", false);
    const double open = Seconds(start);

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
