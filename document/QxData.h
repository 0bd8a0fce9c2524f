// The open scene document: the package and its workspace, the records read
// from it, and the scene manager with the engine objects built from the
// current object set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OgreAxisAlignedBox.h>

#include "EntityListener.h"
#include "KDTreeBuildingThread.h"
#include "NameMapFile.h"
#include "PresetsFile.h"
#include "ProfileHooks.h"
#include "SceneRecords.h"
#include "SceneSettings.h"

namespace Ogre {
class Camera;
class Root;
class SceneManager;
}  // namespace Ogre

// Shown by the document while a package is unpacked and read; the frame
// supplies the window, so the document does not depend on a toolkit layout.
class IOpenProgress {
public:
    virtual ~IOpenProgress() = default;
    virtual void Show(const std::string& message) = 0;
    virtual void Close() = 0;
};

extern const char* const kMainCameraName;      // "MainCamera"
extern const char* const kMainCameraNodeName;  // "MainCameraNode"
extern const char* const kDataGroup;           // "Data"
extern const char* const kOverlayImagesGroup;  // "OverlayImages"

class QxData {
public:
    explicit QxData(Ogre::Root* root);
    ~QxData();
    QxData(const QxData&) = delete;
    QxData& operator=(const QxData&) = delete;

    // Creates the scene manager and camera, unpacks the package into the
    // workspace, reads its records, registers the resources and builds the
    // stored object set. Returns false when the package file does not exist;
    // every other failure is thrown (std::runtime_error with the message to
    // show, or an engine exception).
    //
    // With `CollisionWait::Later` the open returns while the stored set's
    // collision tree is still being built, so that the caller can draw the
    // first frame (shader compilation, texture uploads) on one core while
    // the tree builds on the other. Until WaitForCollisionTree() returns,
    // every ray query misses: nothing may walk, pick or lay snow before it.
    enum class CollisionWait { BeforeReturning, Later };
    bool Open(const std::string& packagePath, const std::string& workspacePath, IOpenProgress* progress = nullptr,
              CollisionWait wait = CollisionWait::BeforeReturning);

    // Returns once the collision tree of the current set is ready (at once
    // when no build runs), keeping the user interface alive meanwhile, and
    // lays the season's effects that needed the tree.
    void WaitForCollisionTree();

    // Builds the engine side again on a new root after the rendering was rebuilt.
    void RecreateScene(Ogre::Root* root, int simpleRendering);

    // The root and its scene manager are gone (the rendering is being rebuilt).
    void ForgetEngine();

    // Restores the defaults of a new document and destroys the scene manager.
    void Reset();

    // Reads the record files of the workspace in their fixed order.
    void ReadWorkspaceFiles();

    // Makes the set current and builds it; ignored for the current set or an
    // index out of range. All or nothing: when the set cannot be built (a
    // mesh missing from the package, no "HeadLight") it throws
    // std::runtime_error with the message to show, and the set shown before
    // stays current, lit and walkable.
    void SelectObjectSet(int index);
    void UpdateSceneBounds();

    // Timing of the collision tree build, and what keeps the user interface
    // alive while the document waits for it.
    void SetProfileHooks(ProfileHooks hooks) { profileHooks_ = std::move(hooks); }
    void SetEventPump(std::function<void()> pump) { eventPump_ = std::move(pump); }
    void SetRedrawRequest(std::function<void()> redraw) { redrawRequest_ = std::move(redraw); }
    // Told after every switch of the current object set, whoever asked for
    // it (a preset, an animation's frame, a rebuild): what shows the set's
    // lights or instances listens here instead of being refreshed by hand.
    void ListenToSetSwitches(std::function<void(int index)> listener) {
        setSwitchListeners_.push_back(std::move(listener));
    }

    Ogre::Root* root() const { return root_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    Ogre::Camera* camera() const { return camera_; }
    const std::string& packagePath() const { return packagePath_; }
    const std::string& workspacePath() const { return workspacePath_; }
    std::uint32_t fileVersion() const { return fileVersion_; }
    std::vector<ObjectSet>& objectSets() { return objectSets_; }
    const std::vector<ObjectSet>& objectSets() const { return objectSets_; }
    int currentObjectSet() const { return currentSet_; }
    ObjectSet* CurrentSet();
    const NameMap& nameMap() const { return nameMap_; }
    PresetList& presets() { return presets_; }
    const PresetList& presets() const { return presets_; }
    SceneSettings& settings() { return settings_; }
    const SceneSettings& settings() const { return settings_; }
    const Ogre::AxisAlignedBox& sceneBounds() const { return sceneBounds_; }
    int nodeCounter() const { return nodeCounter_; }
    // The listener on every entity of the current set (culling, edges,
    // billboards) and the fractions its levels of detail are built from.
    EntityListener& entityListener() { return entityListener_; }
    const std::vector<double>& lodFractions() const { return lodFractions_; }

    // Copies the camera's pose (its node's) and lens into the current values
    // of the settings, from where presets, the home view and the file take it.
    void StoreCameraInDocument();

    // The authored name of a generated material name, "" when unknown.
    std::string LookUpAuthoredName(const std::string& generatedName) const;

private:
    void CreateSceneManager();
    void CreateCamera(float nearClip);
    void PlaceCameraAtHome();
    void AddResourceLocations(const std::string& dataGroup);
    // Loads what the set needs from the package and checks its lights;
    // throws before anything of the running set has changed.
    void LoadSetResources(int index);
    void ApplySetLights(int oldIndex);
    void BuildSetScene(int oldIndex);
    void CreateEntityNode(EntityPlacement& placement);
    void DestroyEntityNode(EntityPlacement& placement);
    // Builds the levels of detail of the current set's meshes and attaches
    // the entity listener to its entities.
    void GenerateLevelsOfDetail();
    void SwitchCollision(int oldIndex);

    Ogre::Root* root_ = nullptr;                  // not owned
    Ogre::SceneManager* sceneManager_ = nullptr;  // owned, destroyed through the root
    Ogre::Camera* camera_ = nullptr;
    std::string packagePath_;
    std::string workspacePath_;
    std::uint32_t fileVersion_ = kCurrentSceneVersion;
    std::vector<ObjectSet> objectSets_;
    int currentSet_ = -1;
    int nodeCounter_ = 0;
    bool waitForTreeOnSwitch_ = true;  // false only while an open leaves the wait to its caller
    bool seasonPending_ = false;       // the season is applied once that wait is over
    NameMap nameMap_;
    PresetList presets_;
    SceneSettings settings_;
    Ogre::AxisAlignedBox sceneBounds_;
    std::unique_ptr<KDTreeBuildingThread> treeThread_;
    EntityListener entityListener_;
    std::vector<double> lodFractions_;
    ProfileHooks profileHooks_;
    std::function<void()> eventPump_;
    std::function<void()> redrawRequest_;
    std::vector<std::function<void(int)>> setSwitchListeners_;
};
