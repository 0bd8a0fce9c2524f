// The date/time overlay object: an overlay of its own with a full-view
// panel, a TrueType font made at run time from a font file, and one text
// area whose caption is replaced every frame.
#pragma once

#include <string>

#include <OgreColourValue.h>
#include <Overlay/OgreFont.h>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayElement;
}  // namespace Ogre

class TextOverlay {
public:
    // Creates the font "<name>_font" (group "General") from `fontFile` at
    // `sizeText` points and 96 dpi, and the overlay `name` with the panel
    // "<name>_panel" covering the view; the overlay is shown. Engine errors
    // pass through with nothing left behind.
    TextOverlay(const std::string& name, const std::string& sizeText, const std::string& fontFile);
    ~TextOverlay();
    TextOverlay(const TextOverlay&) = delete;
    TextOverlay& operator=(const TextOverlay&) = delete;

    // Makes the font hold every character of `text`, then adds the text area
    // `elementName` in pixel metrics with the characters `pointSize` points
    // high, in `colour`, placed at corner `position` (see PlaceTextOverlay).
    void SetText(const std::string& text, const std::string& elementName, int position, int pointSize,
                 const Ogre::ColourValue& colour);

    // Replaces the caption of the text area made by SetText.
    void SetCaption(const std::string& text);

    Ogre::Overlay* overlay() const { return overlay_; }
    // The font file the text is drawn with.
    const std::string& fontFile() const { return fontFile_; }

private:
    void Destroy();

    Ogre::Overlay* overlay_ = nullptr;
    Ogre::OverlayContainer* panel_ = nullptr;
    Ogre::OverlayElement* textArea_ = nullptr;
    std::string caption_;  // as last given to the text area
    std::string fontFile_;
    std::string codePoints_ = "33-166";  // the ranges the font texture holds
    Ogre::FontPtr font_;
};
