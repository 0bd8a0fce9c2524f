/*
 * Shows one picture as a pixel-sized panel in the "##QX" overlay. Every picture clones a shared
 * base material, built on first use, and points its texture unit at the loaded picture; the panel
 * and the clone belong to the element. Create always starts with Destroy, so calling it again
 * replaces the previous picture. Any failure also ends in Destroy, leaving no panel or material
 * behind.
 */
#include "ImageOverlayElement.h"

#include <Ogre.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include "Diagnostics.h"
#include "OverlayFont.h"
#include "OverlayLayout.h"

const char* const kQxOverlayName = "##QX";
const char* const kImageElementMaterialName = "##Overlay/ImageElement";
const char* const kOverlayImagesGroupName = "OverlayImages";

namespace {
constexpr const char* kMaterialGroup = "General";
// The texture unit of the base material that shows the picture.
constexpr const char* kImageUnitName = "Image";

// The material every picture's panel clones, made once per engine root:
// pictures carry their own alpha (a rendered text is transparent around its
// letters) and are shown at their own size, unfiltered, over everything.
Ogre::MaterialPtr ImageElementMaterial() {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // The base is looked up by name before it is built, so later pictures of the same engine root
    // reuse it.
    Ogre::MaterialPtr base = materials.getByName(kImageElementMaterialName, kMaterialGroup);
    if (base) return base;
    base = materials.create(kImageElementMaterialName, kMaterialGroup);
    Ogre::Pass* pass = base->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    // Alpha blending with depth tests and writes off keeps the scene's depth from hiding the
    // picture.
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setName(kImageUnitName);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureFiltering(Ogre::TFO_NONE);
    return base;
}
}  // namespace

ImageOverlayElement::~ImageOverlayElement() { Destroy(); }

void ImageOverlayElement::Destroy() {
    if (panel_) {
        // When the overlay manager singleton is gone, the panel pointer is only forgotten.
        if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr()) {
            // The panel leaves its overlay before it is destroyed, so the overlay keeps no pointer
            // to it.
            if (owner_) owner_->remove2D(panel_);
            overlays->destroyOverlayElement(panel_);
        }
        panel_ = nullptr;
    }
    owner_ = nullptr;
    if (material_) {
        if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr()) materials->remove(material_);
        material_.reset();
    }
    imageFile_.clear();
}

bool ImageOverlayElement::Create(const std::string& elementName, const std::string& imageFile, int position) {
    Destroy();
    try {
        Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
        Ogre::Overlay* overlay = overlays.getByName(kQxOverlayName);
        // A missing overlay returns false before anything is made, so there is nothing to undo.
        if (!overlay) return false;
        // The picture's name comes from the scene file: it must stay in the folder.
        if (!IsPlainFileName(imageFile))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid overlay image name: " + imageFile,
                        "ImageOverlayElement::Create");
        panel_ = static_cast<Ogre::OverlayContainer*>(
            overlays.createOverlayElement("Panel", overlay->getName() + "_" + elementName));

        // The clone carries the element name too, so each picture gets a texture unit of its own
        // to set.
        material_ = ImageElementMaterial()->clone(std::string(kImageElementMaterialName) + "_" + elementName);

        // The picture is loaded from the workspace's group by hand: the
        // clone's own group would not find it. At its own size, no mipmaps.
        const Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().load(
            imageFile, kOverlayImagesGroupName, Ogre::TEX_TYPE_2D, 0);
        Ogre::Pass* pass = material_->getTechnique(0)->getPass(0);
        Ogre::TextureUnitState* unit = pass->getTextureUnitState(kImageUnitName);
        // Falls back to the first unit, or a new one, if the clone has no unit named "Image".
        if (!unit) unit = pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
        unit->setTexture(texture);
        material_->load();

        panel_->setMaterial(material_);
        panel_->setMetricsMode(Ogre::GMM_PIXELS);
        const float width = static_cast<float>(texture->getWidth());
        const float height = static_cast<float>(texture->getHeight());
        // The placement gives an alignment index per axis into the two tables below, and the
        // offset passed to setPosition.
        const OverlayPlacement place = PlaceImageOverlay(position, width, height);
        static const Ogre::GuiVerticalAlignment kVertical[] = {Ogre::GVA_TOP, Ogre::GVA_CENTER, Ogre::GVA_BOTTOM};
        static const Ogre::GuiHorizontalAlignment kHorizontal[] = {Ogre::GHA_LEFT, Ogre::GHA_CENTER, Ogre::GHA_RIGHT};
        panel_->setDimensions(width, height);
        panel_->setVerticalAlignment(kVertical[place.vertical]);
        panel_->setHorizontalAlignment(kHorizontal[place.horizontal]);
        panel_->setPosition(place.left, place.top);
        // `owner_` is set only once the panel is in the overlay, so Destroy removes the panel just
        // when it was added.
        overlay->add2D(panel_);
        owner_ = overlay;
        panel_->show();
        imageFile_ = imageFile;
        return true;
    } catch (const Ogre::Exception& e) {
        LogError("ImageOverlayElement", __LINE__, "ImageOverlayElement::Create", wxString(e.getFullDescription()));
    } catch (const std::exception& e) {
        LogError("ImageOverlayElement", __LINE__, "ImageOverlayElement::Create", wxString::FromUTF8(e.what()));
    }
    // Reached only after a logged exception: whatever was made so far is destroyed again.
    Destroy();
    return false;
}
