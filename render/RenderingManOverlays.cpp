// The overlay half of the rendering manager: the date/time text and the
// custom pictures drawn over every viewport with overlays enabled (the view
// and the capture), made from the open document's settings.
#include <Ogre.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

#include <filesystem>

#include "CNumberText.h"
#include "DateTimeOverlayText.h"
#include "Diagnostics.h"
#include "IRenderingHost.h"
#include "ImageOverlayElement.h"
#include "OverlayFont.h"
#include "OverlayLayout.h"
#include "RenderingMan.h"
#include "SceneSettings.h"
#include "SystemFonts.h"
#include "TextOverlay.h"
#include "WorkspaceFiles.h"

namespace {
constexpr const char* kDateTimeOverlayName = "date_time";
constexpr const char* kFontGroup = "General";
constexpr int kDefaultDateTimeCorner = 1;
constexpr int kDefaultCustomCorner = 3;

bool InProgramFonts(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(ResourceDirectory("fonts") + name, error);
}

// The chosen font file must be a resource of the font group: a file found
// only among the system's fonts brings its folder in.
void MakeFontReachable(const std::string& fileName) {
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceExists(kFontGroup, fileName)) return;
    const std::string path = FindSystemFontFile(fileName);
    if (path.empty()) return;
    groups.addResourceLocation(std::filesystem::path(path).parent_path().string(), "FileSystem", kFontGroup, false);
}
}  // namespace

void RenderingMan::UpdateDateTimeOverlay() {
    SceneSettings* settings = host_ ? host_->CurrentSettings() : nullptr;
    if (!settings || !root_ || !overlaySystem_) return;
    DateTimeOverlaySettings& overlay = settings->dateTimeOverlay;
    const std::string text = ComposeDateTimeOverlayText(overlay, settings->time, settings->observerLatitude,
                                                        settings->observerLongitude);
    if (overlay.needsRebuild || (!dateTimeOverlay_ && !dateTimeOverlayFailed_)) {
        dateTimeOverlay_.reset();
        dateTimeOverlayFailed_ = false;
        overlay.needsRebuild = false;
        const std::string font = ChooseOverlayFontFile(overlay.fontFileName, InProgramFonts,
                                                       [](const std::string& name) {
                                                           return !FindSystemFontFile(name).empty();
                                                       });
        const int pointSize = ValidOverlayPointSize(overlay.pointSize);
        const ColourBytes& c = overlay.colour;
        try {
            MakeFontReachable(font);
            dateTimeOverlay_ = std::make_unique<TextOverlay>(kDateTimeOverlayName, FormatC("%d", pointSize), font);
            dateTimeOverlay_->SetText(text.empty() ? std::string(" ") : text, kDateTimeOverlayName,
                                      ValidOverlayCorner(overlay.position, kDefaultDateTimeCorner), pointSize,
                                      Ogre::ColourValue(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
        } catch (const Ogre::Exception& e) {
            // The view goes on without the text; the log says why.
            dateTimeOverlay_.reset();
            dateTimeOverlayFailed_ = true;
            LogError("RenderingMan", __LINE__, "RenderingMan::UpdateDateTimeOverlay", wxString(e.getFullDescription()));
        }
    }
    if (dateTimeOverlay_) dateTimeOverlay_->SetCaption(text);
}

void RenderingMan::RebuildCustomOverlays() {
    customOverlays_.clear();
    SceneSettings* settings = host_ ? host_->CurrentSettings() : nullptr;
    if (!settings || !root_ || !overlaySystem_) return;
    // Pictures are read afresh: a text overlay is rendered again into the
    // same file name. Done once for the whole set, since clearing the group
    // unloads every picture loaded from it.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (groups.resourceGroupExists(kOverlayImagesGroupName)) {
        groups.clearResourceGroup(kOverlayImagesGroupName);
        // A folder's files are listed when it is added: added again, it
        // lists the pictures written since (a newly rendered text).
        std::vector<std::string> folders;
        for (const auto& location : groups.getResourceLocationList(kOverlayImagesGroupName))
            folders.push_back(location.archive->getName());
        for (const std::string& folder : folders) {
            groups.removeResourceLocation(folder, kOverlayImagesGroupName);
            groups.addResourceLocation(folder, "FileSystem", kOverlayImagesGroupName, false);
        }
        groups.initialiseResourceGroup(kOverlayImagesGroupName);
    }
    for (const auto& [name, entry] : settings->customOverlays) {
        if (!entry.visible) continue;
        const int index = static_cast<int>(customOverlays_.size());
        customOverlays_.push_back(std::make_unique<ImageOverlayElement>());
        // A picture that cannot be shown is left out; the others stay.
        customOverlays_.back()->Create(FormatC("##QXOverlayElement_%d", index), entry.imageFileName,
                                       ValidOverlayCorner(entry.position, kDefaultCustomCorner));
    }
}

void RenderingMan::RecreateOverlays() {
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !overlaySystem_) return;
    // The pictures' panels belong to the overlay that is replaced.
    customOverlays_.clear();
    if (Ogre::Overlay* old = overlays->getByName(kQxOverlayName)) overlays->destroy(old);
    overlays->create(kQxOverlayName)->show();
    UpdateDateTimeOverlay();
    RebuildCustomOverlays();
}

void RenderingMan::DestroyOverlays() {
    customOverlays_.clear();
    dateTimeOverlay_.reset();
    dateTimeOverlayFailed_ = false;
    if (Ogre::OverlayManager* overlays = overlaySystem_ ? Ogre::OverlayManager::getSingletonPtr() : nullptr)
        if (Ogre::Overlay* qx = overlays->getByName(kQxOverlayName)) overlays->destroy(qx);
}
