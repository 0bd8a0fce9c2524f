/*
 * Implements the bench host, which answers the rendering manager from the open document and gives
 * null, empty or false while none is set, and the bench scene's life cycle. The constructor
 * provides a display and the toolkit; Open builds the log, engine, plug-ins, window, resources and
 * document in that order and ends with the viewport; the destructor tears the manager's objects
 * down before the document and unbinds the host last.
 */
#include "DemoBenchScene.h"

#include <Ogre.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "RenderingMan.h"

Ogre::SceneManager* BenchDocumentHost::CurrentSceneManager() { return document ? document->sceneManager() : nullptr; }

Ogre::AxisAlignedBox BenchDocumentHost::SceneBounds() {
    return document ? document->sceneBounds() : Ogre::AxisAlignedBox();
}

std::vector<SceneLight>* BenchDocumentHost::CurrentLights() {
    // Lights come from the document's current set only once it has a scene manager; otherwise the
    // answer is null.
    ObjectSet* set = document && document->sceneManager() ? document->CurrentSet() : nullptr;
    return set ? &set->lights : nullptr;
}

int* BenchDocumentHost::ShadowMode() { return document ? &document->settings().renderingMode : nullptr; }

// Only renderingConfig equal to 1 counts as simple rendering.
bool BenchDocumentHost::SimpleRendering() { return document && document->settings().renderingConfig == 1; }

SceneSettings* BenchDocumentHost::CurrentSettings() { return document ? &document->settings() : nullptr; }
std::string BenchDocumentHost::AuthoredMaterialName(const std::string& name) {
    return document ? document->LookUpAuthoredName(name) : std::string();
}

DemoBenchScene::DemoBenchScene() {
    // The virtual X server starts before the toolkit initialises, so that a display exists when it
    // does.
    if (!std::getenv("DISPLAY")) xvfb_.Start(1280, 800);
    toolkit_ = std::make_unique<wxInitializer>();
}

DemoBenchScene::~DemoBenchScene() {
    // The rendering manager lives until the program exits; the engine
    // objects it holds go now, while the engine they belong to still exists.
    GetRenderingMan().Reset();
    document_.reset();
    // The host is cleared only after the document is gone, so the manager keeps it while the
    // document's objects are destroyed.
    GetRenderingMan().SetHost(nullptr);
}

bool DemoBenchScene::Open(const std::string& logFile, int width, int height, const std::string& package) {
    const std::string path = package.empty() ? std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts" : package;
    // Made before Root so that Root writes to this log instead of creating its own log manager.
    auto* logs = new Ogre::LogManager;
    logs->createLog(logFile, true, false, false);
    root_ = std::make_unique<Ogre::Root>("", "", "");
    for (const char* plugin : {"Plugin_OctreeSceneManager", "RenderSystem_GL", "Plugin_ParticleFX", "Codec_FreeImage"})
        root_->loadPlugin(std::string(TESSARINE_OGRE_PLUGIN_DIR) + "/" + plugin);
    // The manager measures the shader level from the window's context, which
    // it does not make here: the level of the software GL this runs on.
    if (!std::getenv("TESSARINE_SHADER_LEVEL")) setenv("TESSARINE_SHADER_LEVEL", "400", 1);
    RenderingMan& manager = GetRenderingMan();
    manager.SetHost(&host_);
    manager.Initialise(root_.get());
    Ogre::NameValuePairList options{{"vsync", "false"}, {"FSAA", "0"}};
    window_ = root_->createRenderWindow("Bench", width, height, false, &options);
    // Frames are drawn only when rendered explicitly, not on every engine update.
    window_->setAutoUpdated(false);
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* folder : {"effectfiles", "material", "season_simulator"})
        groups.addResourceLocation(std::string(TESSARINE_VIEWER_DIR) + "/res/" + folder, "FileSystem",
                                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    groups.addResourceLocation(std::string(TESSARINE_OGRE_MEDIA_DIR) + "/ShadowVolume", "FileSystem",
                               Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    groups.initialiseAllResourceGroups();
    // The white texel the shadow receivers of untextured materials sample.
    Ogre::Image white(Ogre::PF_BYTE_RGBA, 1, 1);
    white.setColourAt(Ogre::ColourValue::White, 0, 0, 0);
    Ogre::TextureManager::getSingleton().loadImage("DummyWhiteTexture",
                                                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, white);

    std::filesystem::create_directory(temp_ / "workspace");
    document_ = std::make_unique<QxData>(root_.get());
    // The host sees the document before it opens, so queries made while it loads reach it.
    host_.document = document_.get();
    if (!document_->Open(path, temp_ / "workspace")) {
        std::cerr << "cannot open " << path << "\n";
        // On failure the engine, window and document object remain; the destructor still releases
        // them.
        return false;
    }
    manager.CreateViewport(window_, "MainViewport", document_->camera(), Ogre::ColourValue::Black);
    return true;
}
