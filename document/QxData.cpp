#include "QxData.h"

#include <Overlay/OgreOverlaySystem.h>

#include <OgreLogManager.h>
#include <Ogre.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include <wx/config.h>

#include "ArchiveUnpacker.h"
#include "EntityData.h"
#include "GenerateLevelsOfDetail.h"
#include "GuidString.h"
#include "NameMapFile.h"
#include "RenderingMan.h"
#include "SceneConstants.h"
#include "SceneDefaultsConfig.h"
#include "SceneLightFactory.h"
#include "SceneEnvironmentSanitizer.h"
#include "SceneLightSanitizer.h"
#include "SceneRecordsFile.h"
#include "SceneSettingsFile.h"
#include "SwitchCollisionTree.h"
#include "Translation.h"
#include "ZipDirectory.h"

const char* const kMainCameraName = "MainCamera";
const char* const kMainCameraNodeName = "MainCameraNode";
const char* const kDataGroup = "Data";
const char* const kOverlayImagesGroup = "OverlayImages";

namespace {
constexpr const char* kOverlaysDirectory = "overlays";
constexpr const char* kResourceArchiveName = "scene.zip";
constexpr std::size_t kShadowIndexBufferSize = 327680;
constexpr float kMostDetailedLodBias = 1e10f;

// Closes the progress window on every way out of the guarded block.
class ProgressGuard {
public:
    ProgressGuard(IOpenProgress* progress, const std::string& message) : progress_(progress) {
        if (progress_) progress_->Show(message);
    }
    ~ProgressGuard() {
        if (progress_) progress_->Close();
    }

private:
    IOpenProgress* progress_;
};

Ogre::Vector3 ToOgre(const Vector3f& v) { return Ogre::Vector3(v.x, v.y, v.z); }
Ogre::Quaternion ToOgre(const Quaternionf& q) { return Ogre::Quaternion(q.w, q.x, q.y, q.z); }

bool SamePlacement(const EntityPlacement& a, const EntityPlacement& b) {
    return a.meshName == b.meshName && a.position == b.position && a.scale == b.scale &&
           a.orientation == b.orientation && a.collidable == b.collidable;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

float Diagonal(const SceneBoundingBox& box) {
    const float dx = box.maximum.x - box.minimum.x, dy = box.maximum.y - box.minimum.y,
                dz = box.maximum.z - box.minimum.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
// The scene's material scripts (in the workspace folder or in its resource
// archive). A rebuild adds the workspace to the default group after the new
// root has initialised that group, and the engine parses the scripts of a
// location only when its group is initialised: they are parsed here instead.
// A readable zip archive without entries. The engine's zip reader refuses
// such an archive as corrupted although nothing is wrong with it; anything
// else (missing, damaged) is left to the engine to report.
bool IsEmptyZipArchive(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    try {
        return ReadZipDirectory(path).empty();
    } catch (const std::exception&) {
        return false;
    }
}

void ParseWorkspaceMaterials(const std::string& workspacePath, const std::string& archiveName) {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::string scan = "##WorkspaceMaterials";
    groups.createResourceGroup(scan, false);
    groups.addResourceLocation(workspacePath, "FileSystem", scan, false);
    const std::string archive = workspacePath + "/" + archiveName;
    std::error_code error;
    if (std::filesystem::is_regular_file(archive, error) && !IsEmptyZipArchive(archive))
        groups.addResourceLocation(archive, "Zip", scan, false);
    try {
        Ogre::StringVectorPtr scripts = groups.findResourceNames(scan, "*.material");
        for (const std::string& script : *scripts) {
            Ogre::DataStreamPtr stream = groups.openResource(script, scan);
            Ogre::MaterialManager::getSingleton().parseScript(stream,
                                                              Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        }
    } catch (...) {
        groups.destroyResourceGroup(scan);
        throw;
    }
    groups.destroyResourceGroup(scan);
}

}  // namespace

QxData::QxData(Ogre::Root* root) : root_(root) {
    entityListener_.SetSettings(&settings_);
    Reset();
}

QxData::~QxData() { Reset(); }

void QxData::Reset() {
    treeThread_.reset();  // joins a build still running
    wxConfigBase* config = wxConfigBase::Get(false);
    settings_ = config ? MakeDefaultSceneSettings(ReadApplicationSceneDefaults(*config)) : MakeDefaultSceneSettings();
    fileVersion_ = kCurrentSceneVersion;
    entityListener_.SetCollision(nullptr);
    objectSets_.clear();
    currentSet_ = -1;
    nodeCounter_ = 0;
    lodFractions_ = {1.0 / 3.0, 2.0 / 3.0, 1.0};
    nameMap_.clear();
    presets_.clear();
    packagePath_.clear();
    workspacePath_.clear();
    sceneBounds_.setNull();
    if (root_ && sceneManager_) root_->destroySceneManager(sceneManager_);
    sceneManager_ = nullptr;
    camera_ = nullptr;
}

void QxData::ForgetEngine() {
    treeThread_.reset();  // joins a build still running
    for (ObjectSet& set : objectSets_) {
        set.placement.node = nullptr;
        for (EntityPlacement& placement : set.entities) placement.node = nullptr;
        for (SceneLight& light : set.lights) light.engineLights.clear();
    }
    root_ = nullptr;
    sceneManager_ = nullptr;
    camera_ = nullptr;
}

ObjectSet* QxData::CurrentSet() {
    if (currentSet_ < 0 || currentSet_ >= static_cast<int>(objectSets_.size())) return nullptr;
    return &objectSets_[static_cast<std::size_t>(currentSet_)];
}

void QxData::CreateSceneManager() {
    const std::string name = std::filesystem::path(packagePath_).stem().string();
    // The octree manager serves generic scenes when its plug-in is loaded.
    bool octree = false;
    for (const Ogre::SceneManagerMetaData* type : Ogre::SceneManagerEnumerator::getSingleton().getMetaData())
        octree = octree || type->typeName == "OctreeSceneManager";
    sceneManager_ = root_->createSceneManager(octree ? Ogre::String("OctreeSceneManager") : Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, name);
    sceneManager_->setShadowIndexBufferSize(kShadowIndexBufferSize);
    if (Ogre::OverlaySystem* overlays = GetRenderingMan().overlaySystem())
        sceneManager_->addRenderQueueListener(overlays);
}

void QxData::CreateCamera(float nearClip) {
    camera_ = sceneManager_->createCamera(kMainCameraName);
    camera_->setAutoAspectRatio(true);
    camera_->setNearClipDistance(nearClip);
    camera_->setFarClipDistance(nearClip == 10 ? 1e10f : 0);
    camera_->setLodBias(kMostDetailedLodBias);
    Ogre::SceneNode* node = sceneManager_->createSceneNode(kMainCameraNodeName);
    node->attachObject(camera_);
}

void QxData::PlaceCameraAtHome() {
    Ogre::SceneNode* node = camera_->getParentSceneNode();
    node->setPosition(ToOgre(settings_.home.position));
    node->setOrientation(ToOgre(settings_.home.orientation));
    camera_->setFOVy(Ogre::Radian(settings_.home.fieldOfView));
}

bool QxData::Open(const std::string& packagePath, const std::string& workspacePath, IOpenProgress* progress,
                  CollisionWait wait) {
    packagePath_ = packagePath;
    workspacePath_ = workspacePath;
    if (root_) {
        CreateSceneManager();
        CreateCamera(10);
    }

    std::error_code error;
    if (!std::filesystem::is_regular_file(packagePath, error)) return false;

    {
        ProgressGuard guard(progress, Translate("Loading a file..."));
        UnpackArchive(packagePath_, workspacePath_);
        ReadWorkspaceFiles();
        const std::string overlays = workspacePath_ + "/" + kOverlaysDirectory;
        mkdir(overlays.c_str(), 0777);  // an existing directory is fine
        if (root_) AddResourceLocations(kDataGroup);
    }

    if (fileVersion_ < kSceneVersionWithLights) {
        const float diagonal = Diagonal(settings_.bounds);
        for (ObjectSet& set : objectSets_) AddDefaultLights(set, diagonal);
    }
    if (!root_) return true;

    PlaceCameraAtHome();
    camera_->setNearClipDistance(GetSceneConstants().hitDepth * 0.5f);
    camera_->setFarClipDistance(0);  // infinitely far

    currentSet_ = -1;
    struct WaitAgainOnSwitch {
        bool& flag;
        ~WaitAgainOnSwitch() { flag = true; }
    } waitAgain{waitForTreeOnSwitch_};
    waitForTreeOnSwitch_ = wait == CollisionWait::BeforeReturning;
    SelectObjectSet(settings_.currentObjectSetIndex);
    return true;
}

void QxData::AddResourceLocations(const std::string& dataGroup) {
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    const std::string overlays = workspacePath_ + "/" + kOverlaysDirectory;
    mkdir(overlays.c_str(), 0777);  // an existing directory is fine
    resources.addResourceLocation(overlays, "FileSystem", kOverlayImagesGroup, false);
    resources.initialiseResourceGroup(kOverlayImagesGroup);
    resources.addResourceLocation(workspacePath_, "FileSystem", dataGroup, false);
    // A scene of lights only carries an empty resource archive, which the
    // engine's zip reader refuses as corrupted: there is nothing in it to add.
    const std::string archive = workspacePath_ + "/" + kResourceArchiveName;
    if (!IsEmptyZipArchive(archive)) resources.addResourceLocation(archive, "Zip", dataGroup, false);
    resources.initialiseResourceGroup(dataGroup);
}

void QxData::RecreateScene(Ogre::Root* root, int simpleRendering) {
    root_ = root;
    settings_.renderingConfig = simpleRendering;
    const std::string general = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    if (Ogre::ResourceGroupManager::getSingleton().isResourceGroupInitialised(general))
        ParseWorkspaceMaterials(workspacePath_, kResourceArchiveName);
    AddResourceLocations(general);
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    CreateSceneManager();
    CreateCamera(GetSceneConstants().hitDepth * 0.5f);
    camera_->setFarClipDistance(0);
    PlaceCameraAtHome();
    const int index = currentSet_;
    currentSet_ = -1;
    SelectObjectSet(index);
}

void QxData::ReadWorkspaceFiles() {
    SceneRecords records = ReadSceneRecords(workspacePath_);
    fileVersion_ = records.version;
    entityListener_.SetCollision(nullptr);  // the sets it pointed into are replaced
    objectSets_ = std::move(records.objectSets);
    // The new document's values stand in for the file's unusable ones.
    const SceneSettings defaults = settings_;
    std::vector<std::string> toolkitMessages;
    ReadSceneSettings(workspacePath_, fileVersion_, settings_, &toolkitMessages);
    // Unreadable settings take their defaults; the reason goes to the log only.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        for (const std::string& message : toolkitMessages)
            log->logMessage("QxData, " + std::to_string(__LINE__) + ", QxData::ReadWorkspaceFiles() -> " +
                                kSceneSettingsFileName + ": " + message,
                            Ogre::LML_NORMAL, false);
    for (const std::string& repair : SanitiseSceneEnvironment(settings_, defaults))
        if (Ogre::LogManager::getSingletonPtr())
            Ogre::LogManager::getSingleton().logMessage("QxData, " + std::to_string(__LINE__) +
                                                        ", ReadWorkspaceFiles() -> main.cfg: " + repair);
    // A stored set index that names no set would open an empty scene: the
    // nearest set is shown instead, and the log says so.
    const int setCount = static_cast<int>(objectSets_.size());
    const int storedSet = settings_.currentObjectSetIndex;
    if (setCount > 0 && (storedSet < 0 || storedSet >= setCount)) {
        settings_.currentObjectSetIndex = std::clamp(storedSet, 0, setCount - 1);
        if (Ogre::LogManager::getSingletonPtr())
            Ogre::LogManager::getSingleton().logMessage(
                "QxData, " + std::to_string(__LINE__) + ", ReadWorkspaceFiles() -> main.cfg: CurrentObjectSetIndex " +
                std::to_string(storedSet) + " names no object set (there are " + std::to_string(setCount) +
                "); set " + std::to_string(settings_.currentObjectSetIndex) + " is shown");
    }
    if (!settings_.bounds.empty) {
        sceneBounds_.setExtents(ToOgre(settings_.bounds.minimum), ToOgre(settings_.bounds.maximum));
    }
    presets_ = ReadPresetsFile(workspacePath_, fileVersion_);
    ReadNameMap(workspacePath_, nameMap_);
}

void QxData::SelectObjectSet(int index) {
    if (index == currentSet_ || index < 0 || index >= static_cast<int>(objectSets_.size())) return;
    // Whatever can fail is done before the running set is touched: on a
    // failure the old set stays on screen with its lights and its collision
    // tree, and the message names what is missing.
    LoadSetResources(index);
    const int oldIndex = currentSet_;
    currentSet_ = index;
    ApplySetLights(oldIndex);
    BuildSetScene(oldIndex);
    UpdateSceneBounds();
    GenerateLevelsOfDetail();
    SwitchCollision(oldIndex);
    // The new set gets the season's plants, leaves and snow, which are laid
    // with its collision tree: now, or after the wait an open left to its caller.
    if (waitForTreeOnSwitch_)
        GetRenderingMan().ApplySeason(settings_.season, *this);
    else
        seasonPending_ = true;
    if (redrawRequest_) redrawRequest_();
    // The first build of an open or a rebuild is no switch: the panels are
    // filled afterwards from the whole document.
    if (oldIndex >= 0)
        for (const std::function<void(int)>& listener : setSwitchListeners_) listener(currentSet_);
}

void QxData::LoadSetResources(int index) {
    const ObjectSet& set = objectSets_[static_cast<std::size_t>(index)];
    const std::string what = "The object set " + std::to_string(index) + " cannot be shown: ";
    // Every set has a head light (the camera carries it); only the engine's
    // three light types make one.
    const auto headLight = std::find_if(set.lights.begin(), set.lights.end(),
                                        [](const SceneLight& light) { return light.name == "HeadLight"; });
    if (headLight == set.lights.end() || headLight->type > kSpotLight)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, what + "it has no light \"HeadLight\".", "QxData::LoadSetResources");
    // The meshes are loaded now; building the set later finds them loaded.
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    for (const EntityPlacement& placement : set.entities) {
        if (placement.node) continue;
        const std::string mesh = placement.meshName + ".mesh";
        try {
            meshes.load(mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        } catch (const Ogre::Exception& e) {
            if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
                log->logMessage("QxData, " + std::to_string(__LINE__) + ", LoadSetResources() -> " +
                                e.getDescription());
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, what + "the mesh \"" + mesh + "\" cannot be loaded from the package.",
                        "QxData::LoadSetResources");
        }
    }
}

void QxData::ApplySetLights(int oldIndex) {
    if (oldIndex >= 0) {
        sceneManager_->destroyAllLights();
        for (SceneLight& light : objectSets_[static_cast<std::size_t>(oldIndex)].lights) light.engineLights.clear();
    }
    const bool allLights = settings_.renderingConfig == 0 && GetRenderingMan().shaderLevel >= 300;
    std::size_t lamps = 0, skipped = 0;
    for (SceneLight& light : CurrentSet()->lights) {
        const bool fixedRole = light.name == "MainLight" || light.name == "HeadLight";
        if (!allLights && !fixedRole) continue;
        // The engine names its lights: a second light of one name is a broken file.
        if (sceneManager_->hasLight(light.name) || (!fixedRole && ++lamps > kMaxEngineLightsPerSet)) {
            ++skipped;
            continue;
        }
        CreateEngineLight(*sceneManager_, light, sceneBounds_);
    }
    if (skipped > 0 && Ogre::LogManager::getSingletonPtr())
        Ogre::LogManager::getSingleton().logMessage(
            "QxData, " + std::to_string(__LINE__) + ", ApplySetLights() -> " + std::to_string(skipped) +
            " lights of the object set are not lit: more than " + std::to_string(kMaxEngineLightsPerSet) +
            " lamps, or a name used twice");
    // Every set has a head light; the engine's look-up throws when it is missing.
    Ogre::Light* headLight = sceneManager_->getLight("HeadLight");
    sceneManager_->getCamera(kMainCameraName)->getParentSceneNode()->attachObject(headLight);
}

void QxData::BuildSetScene(int oldIndex) {
    ObjectSet& current = *CurrentSet();
    std::vector<bool> takenOver(current.entities.size(), false);
    if (oldIndex >= 0) {
        ObjectSet& old = objectSets_[static_cast<std::size_t>(oldIndex)];
        std::vector<bool> used(old.entities.size(), false);
        for (std::size_t n = 0; n < current.entities.size(); ++n) {
            for (std::size_t o = 0; o < old.entities.size(); ++o) {
                if (used[o] || !old.entities[o].node || !SamePlacement(old.entities[o], current.entities[n])) continue;
                current.entities[n].node = old.entities[o].node;
                used[o] = true;
                takenOver[n] = true;
                break;
            }
        }
        for (std::size_t o = 0; o < old.entities.size(); ++o)
            if (!used[o]) DestroyEntityNode(old.entities[o]);
        for (EntityPlacement& placement : old.entities) placement.node = nullptr;
        old.placement.node = nullptr;
    }

    Ogre::SceneNode* rootNode = sceneManager_->getRootSceneNode();
    rootNode->setPosition(ToOgre(current.placement.position));
    rootNode->setScale(ToOgre(current.placement.scale));
    rootNode->setOrientation(ToOgre(current.placement.orientation));
    current.placement.node = rootNode;

    for (std::size_t n = 0; n < current.entities.size(); ++n)
        if (!takenOver[n]) CreateEntityNode(current.entities[n]);
    GetRenderingMan().SetUpShadows();
}

void QxData::CreateEntityNode(EntityPlacement& placement) {
    const std::string nodeName = "Node" + std::to_string(nodeCounter_++);
    Ogre::SceneNode* node = sceneManager_->getRootSceneNode()->createChildSceneNode(
        nodeName, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->setPosition(ToOgre(placement.position));
    node->setScale(ToOgre(placement.scale));
    node->setOrientation(ToOgre(placement.orientation));

    Ogre::Entity* entity = sceneManager_->createEntity(MakeGuidString(), placement.meshName + ".mesh",
                                                       Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    entity->setCastShadows(false);

    // Only meshes that can cast shadows need edge lists: some sub-mesh must
    // write depth, and none may be a lamp (lamps glow and cast nothing).
    const Ogre::MeshPtr& mesh = entity->getMesh();
    bool writesDepth = false;
    bool lamp = !placement.castShadows;
    for (Ogre::SubMesh* subMesh : mesh->getSubMeshes()) {
        if (subMesh->operationType == Ogre::RenderOperation::OT_LINE_LIST) continue;
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
            subMesh->getMaterialName(), Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        if (!material || material->getNumTechniques() == 0) continue;
        Ogre::Technique* technique = material->getTechnique(0);
        if (technique->getNumPasses() == 0 || !technique->getPass(0)->getDepthWriteEnabled()) continue;
        writesDepth = true;
        if (Lower(LookUpAuthoredName(subMesh->getMaterialName())).find("mylamp") != std::string::npos) lamp = true;
    }
    if (!writesDepth || lamp) {
        mesh->freeEdgeList();
        mesh->setAutoBuildEdgeLists(false);
    } else {
        // A caster's edge list serves only shadow volumes: the engine builds
        // it on first use by stencil shadows. Building it here would cost
        // seconds of every open for the texture shadows this viewer uses.
        entity->setCastShadows(true);
        mesh->setAutoBuildEdgeLists(true);
    }
    node->attachObject(entity);
    placement.node = node;
}

void QxData::DestroyEntityNode(EntityPlacement& placement) {
    Ogre::SceneNode* node = placement.node;
    if (!node) return;
    if (node->numAttachedObjects() > 0) {
        auto* entity = static_cast<Ogre::Entity*>(node->getAttachedObject(0));
        Ogre::MeshPtr mesh = entity->getMesh();
        sceneManager_->destroyEntity(entity);
        Ogre::MeshManager::getSingleton().remove(mesh);
    }
    sceneManager_->getRootSceneNode()->removeChild(node);
    sceneManager_->destroySceneNode(node);
    placement.node = nullptr;
}

void QxData::UpdateSceneBounds() {
    Ogre::AxisAlignedBox bounds;
    ObjectSet* set = CurrentSet();
    if (set) {
        for (EntityPlacement& placement : set->entities) {
            if (!placement.node) continue;
            placement.node->_update(true, false);
            for (Ogre::MovableObject* object : placement.node->getAttachedObjects())
                bounds.merge(object->getWorldBoundingBox(true));
        }
    }
    sceneBounds_ = bounds;
}

void QxData::GenerateLevelsOfDetail() {
    std::vector<Ogre::Entity*> entities;
    for (EntityPlacement& placement : CurrentSet()->entities) {
        if (!placement.node || placement.node->numAttachedObjects() == 0) continue;
        entities.push_back(static_cast<Ogre::Entity*>(placement.node->getAttachedObject(0)));
    }
    ::GenerateLevelsOfDetail(entities, &entityListener_, lodFractions_);
}

void QxData::SwitchCollision(int oldIndex) {
    ObjectSet& current = *CurrentSet();
    entityListener_.SetCollision(&current.collision);
    std::vector<CollisionSource> collidable;
    for (EntityPlacement& placement : current.entities) {
        if (!placement.collidable || !placement.node || placement.node->numAttachedObjects() == 0) continue;
        const auto* entity = static_cast<const Ogre::Entity*>(placement.node->getAttachedObject(0));
        const EntityData* data = FindEntityData(*entity);
        collidable.push_back({entity, data ? &data->lastLevels : nullptr});
    }
    CollisionSlot* previous = oldIndex >= 0 ? &objectSets_[static_cast<std::size_t>(oldIndex)].collision : nullptr;
    SwitchCollisionTree(treeThread_, previous, current.collision, currentSet_, collidable,
                        CollisionLodDistance(sceneBounds_), profileHooks_);
    if (waitForTreeOnSwitch_) WaitForCollisionTree();
}

void QxData::WaitForCollisionTree() {
    if (treeThread_)
        treeThread_->WaitWhileProcessingEvents(eventPump_ ? eventPump_ : std::function<void()>([] {}));
    if (seasonPending_) {
        seasonPending_ = false;
        GetRenderingMan().ApplySeason(settings_.season, *this);
    }
}

// The pose of the camera's node, the pose every setter of the view moves and
// PlaceCameraAtHome() restores: stored and played back, it gives the same
// view whatever the node hangs under.
void QxData::StoreCameraInDocument() {
    if (!camera_) return;
    const Ogre::SceneNode* node = camera_->getParentSceneNode();
    CameraSettings& current = settings_.current;
    const Ogre::Vector3 position = node->getPosition();
    const Ogre::Quaternion orientation = node->getOrientation();
    current.position = {position.x, position.y, position.z};
    current.orientation = {orientation.w, orientation.x, orientation.y, orientation.z};
    current.fieldOfView = camera_->getFOVy().valueRadians();
}

std::string QxData::LookUpAuthoredName(const std::string& generatedName) const {
    return ::LookUpAuthoredName(nameMap_, generatedName);
}
