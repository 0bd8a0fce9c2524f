#include "QxData.h"

#include <sys/stat.h>

#include <filesystem>

#include "ArchiveUnpacker.h"
#include "NameMapFile.h"
#include "SceneRecordsFile.h"
#include "Translation.h"

namespace {
constexpr const char* kOverlaysDirectory = "overlays";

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
}  // namespace

QxData::QxData(Ogre::Root* root) : root_(root) { Reset(); }

QxData::~QxData() { Reset(); }

void QxData::Reset() {
    fileVersion_ = kCurrentSceneVersion;
    objectSets_.clear();
    currentObjectSet_ = -1;
    nameMap_.clear();
    packagePath_.clear();
    workspacePath_.clear();
    sceneManager_ = nullptr;
}

bool QxData::Open(const std::string& packagePath, const std::string& workspacePath, IOpenProgress* progress) {
    packagePath_ = packagePath;
    workspacePath_ = workspacePath;

    std::error_code error;
    if (!std::filesystem::is_regular_file(packagePath, error)) return false;

    {
        ProgressGuard guard(progress, Translate("Loading a file..."));
        UnpackArchive(packagePath_, workspacePath_);
        ReadWorkspaceFiles();
        const std::string overlays = workspacePath_ + "/" + kOverlaysDirectory;
        mkdir(overlays.c_str(), 0777);  // an existing directory is fine
    }
    return true;
}

void QxData::ReadWorkspaceFiles() {
    SceneRecords records = ReadSceneRecords(workspacePath_);
    fileVersion_ = records.version;
    objectSets_ = std::move(records.objectSets);
    ReadNameMap(workspacePath_, nameMap_);
}

std::string QxData::LookUpAuthoredName(const std::string& generatedName) const {
    return ::LookUpAuthoredName(nameMap_, generatedName);
}
