// One custom overlay picture on the view: a panel of the "##QX" overlay with
// a material of its own that shows a picture from the workspace's
// "overlays" folder at its own pixel size.
#pragma once

#include <string>

#include <OgreMaterial.h>

namespace Ogre {
class Overlay;
class OverlayContainer;
}  // namespace Ogre

class ImageOverlayElement {
public:
    ImageOverlayElement() = default;
    // Destroys the panel, removes the cloned material and forgets the file.
    virtual ~ImageOverlayElement();
    ImageOverlayElement(const ImageOverlayElement&) = delete;
    ImageOverlayElement& operator=(const ImageOverlayElement&) = delete;

    // Adds the panel "##QX_<elementName>" showing `imageFile` (group
    // "OverlayImages") at corner `position` of the "##QX" overlay. False
    // when the overlay is missing or the picture cannot be shown; nothing
    // of the attempt is left then.
    bool Create(const std::string& elementName, const std::string& imageFile, int position);

    const std::string& imageFile() const { return imageFile_; }
    Ogre::OverlayContainer* panel() const { return panel_; }

private:
    void Destroy();

    Ogre::OverlayContainer* panel_ = nullptr;
    // The overlay the panel was added to; it outlives the element.
    Ogre::Overlay* owner_ = nullptr;
    Ogre::MaterialPtr material_;
    std::string imageFile_;
};

// The overlay every custom picture lives in, and the material they clone
// (made by the first picture of an engine root).
extern const char* const kQxOverlayName;            // "##QX"
extern const char* const kImageElementMaterialName;  // "##Overlay/ImageElement"
extern const char* const kOverlayImagesGroupName;    // "OverlayImages"
