// The open scene document: the package and its workspace, the records read
// from it, and (once the engine is set up) the scene manager built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NameMapFile.h"
#include "SceneRecords.h"

namespace Ogre {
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

class QxData {
public:
    explicit QxData(Ogre::Root* root);
    ~QxData();
    QxData(const QxData&) = delete;
    QxData& operator=(const QxData&) = delete;

    // Unpacks the package into the workspace and reads its records. Returns
    // false when the package file does not exist; every other failure is
    // thrown (std::runtime_error with the message to show).
    bool Open(const std::string& packagePath, const std::string& workspacePath, IOpenProgress* progress = nullptr);

    // Restores the defaults of a new document and destroys the scene manager.
    void Reset();

    // Reads the record files of the workspace in their fixed order.
    void ReadWorkspaceFiles();

    Ogre::Root* root() const { return root_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    const std::string& packagePath() const { return packagePath_; }
    const std::string& workspacePath() const { return workspacePath_; }
    std::uint32_t fileVersion() const { return fileVersion_; }
    std::vector<ObjectSet>& objectSets() { return objectSets_; }
    const std::vector<ObjectSet>& objectSets() const { return objectSets_; }
    int currentObjectSet() const { return currentObjectSet_; }
    const NameMap& nameMap() const { return nameMap_; }

    // The authored name of a generated material name, "" when unknown.
    std::string LookUpAuthoredName(const std::string& generatedName) const;

private:
    Ogre::Root* root_ = nullptr;                  // not owned
    Ogre::SceneManager* sceneManager_ = nullptr;  // owned, destroyed through the root
    std::string packagePath_;
    std::string workspacePath_;
    std::uint32_t fileVersion_ = kCurrentSceneVersion;
    std::vector<ObjectSet> objectSets_;
    int currentObjectSet_ = -1;
    NameMap nameMap_;
};
