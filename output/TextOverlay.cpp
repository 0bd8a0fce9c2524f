/*
 * Owns one Ogre overlay that shows the date/time text. The constructor builds a TrueType font and
 * a full-view panel. SetText rebuilds the font texture when the text needs new code points and
 * replaces the text area, while SetCaption only swaps the caption. SetCaption does nothing until
 * SetText has made a text area. codePoints_ starts at the same base range that FontCodePoints puts
 * first, so text of base characters only never reloads the font. Destroy, shared by the destructor
 * and a failing constructor, releases children before parents and tolerates any member still null.
 */
#include "TextOverlay.h"

#include <OgreTextureManager.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include "OverlayFont.h"
#include "OverlayLayout.h"

namespace {
constexpr const char* kFontGroup = "General";

// Unloading a TrueType font leaves its glyph texture registered under
// "<font>Texture", and the next load refuses to make it again: it goes too.
void UnloadFont(Ogre::Font& font) {
    font.unload();
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    const std::string texture = font.getName() + "Texture";
    if (textures.resourceExists(texture, font.getGroup())) textures.remove(texture, font.getGroup());
}
}  // namespace

TextOverlay::TextOverlay(const std::string& name, const std::string& sizeText, const std::string& fontFile)
    : fontFile_(fontFile) {
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    try {
        font_ = Ogre::FontManager::getSingleton().create(name + "_font", kFontGroup);
        // The font is first made with the initial base range held in codePoints_.
        font_->setParameter("code_points", codePoints_);
        font_->setParameter("type", "truetype");
        font_->setParameter("source", fontFile);
        font_->setParameter("size", sizeText);
        font_->setParameter("resolution", "96");
        font_->load();

        overlay_ = overlays.create(name);
        panel_ = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", name + "_panel"));
        panel_->setMetricsMode(Ogre::GMM_RELATIVE);
        panel_->setDimensions(1, 1);
        panel_->setPosition(0, 0);
        overlay_->add2D(panel_);
        overlay_->show();
    } catch (...) {
        // Whatever was created before the failure is released, then the engine's exception is
        // rethrown.
        Destroy();
        throw;
    }
}

TextOverlay::~TextOverlay() { Destroy(); }

void TextOverlay::Destroy() {
    // When the overlay manager no longer exists, the elements are not destroyed; the pointers are
    // only cleared.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays) {
        if (textArea_) {
            // The text area is detached from the panel, and the panel from the overlay, before
            // each is destroyed.
            if (panel_) panel_->removeChild(textArea_->getName());
            overlays->destroyOverlayElement(textArea_);
        }
        if (panel_) {
            if (overlay_) overlay_->remove2D(panel_);
            overlays->destroyOverlayElement(panel_);
        }
        if (overlay_) overlays->destroy(overlay_);
    }
    textArea_ = nullptr;
    panel_ = nullptr;
    overlay_ = nullptr;
    if (font_) {
        // Unloading and removal happen only while the font manager exists; the shared pointer is
        // released either way.
        if (Ogre::FontManager* fonts = Ogre::FontManager::getSingletonPtr()) {
            UnloadFont(*font_);
            fonts->remove(font_);
        }
        font_.reset();
    }
}

void TextOverlay::SetText(const std::string& text, const std::string& elementName, int position, int pointSize,
                          const Ogre::ColourValue& colour) {
    // The texture holds only the glyphs of the listed code points: made
    // again when the text needs others than it has.
    const std::string codePoints = FontCodePoints(text);
    if (codePoints != codePoints_) {
        font_->clearCodePointRanges();
        font_->setParameter("code_points", codePoints);
        // UnloadFont also drops the old glyph texture so that load can make a new one for the new
        // ranges.
        UnloadFont(*font_);
        font_->load();
        // Updated only after load returns, so an exception leaves the old ranges recorded.
        codePoints_ = codePoints;
    }

    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    // Each call replaces the previous text area; it is destroyed first, which also frees its
    // element name for reuse.
    if (textArea_) {
        panel_->removeChild(textArea_->getName());
        overlays.destroyOverlayElement(textArea_);
        textArea_ = nullptr;
    }
    auto* area = static_cast<Ogre::TextAreaOverlayElement*>(overlays.createOverlayElement("TextArea", elementName));
    textArea_ = area;
    const float characterHeight = OverlayCharacterHeight(pointSize);
    area->setMetricsMode(Ogre::GMM_PIXELS);
    area->setFontName(font_->getName(), font_->getGroup());
    area->setCharHeight(characterHeight);
    area->setColour(colour);
    area->setCaption(text);
    caption_ = text;

    // For example, two lines at 25 points give 2 * 33.33 = 66.67 pixels.
    const float textHeight = static_cast<float>(CountTextLines(text)) * characterHeight;
    const OverlayPlacement place = PlaceTextOverlay(position, textHeight);
    // These tables are indexed by the OverlayPlacement enums, so their order must follow kStart,
    // kCentre, kEnd and kAlignLeft, kAlignRight, kAlignCentre.
    static const Ogre::GuiVerticalAlignment kVertical[] = {Ogre::GVA_TOP, Ogre::GVA_CENTER, Ogre::GVA_BOTTOM};
    static const Ogre::GuiHorizontalAlignment kHorizontal[] = {Ogre::GHA_LEFT, Ogre::GHA_CENTER, Ogre::GHA_RIGHT};
    static const Ogre::TextAreaOverlayElement::Alignment kAlign[] = {
        Ogre::TextAreaOverlayElement::Left, Ogre::TextAreaOverlayElement::Right, Ogre::TextAreaOverlayElement::Center};
    area->setVerticalAlignment(kVertical[place.vertical]);
    area->setHorizontalAlignment(kHorizontal[place.horizontal]);
    area->setPosition(place.left, place.top);
    area->setAlignment(kAlign[place.textAlign]);
    panel_->addChild(area);
}

void TextOverlay::SetCaption(const std::string& text) {
    // A new caption rebuilds the text's geometry: only when it changed.
    if (!textArea_ || text == caption_) return;
    // The area is the one SetText made, so the font and placement stay as they were.
    textArea_->setCaption(text);
    caption_ = text;
}
