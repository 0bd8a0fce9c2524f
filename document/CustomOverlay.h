// A custom overlay of a scene: a text (shown as a rendered picture) or an
// image, kept in the document's map ordered by name.
#pragma once

#include <map>
#include <string>

#include "DateTimeOverlaySettings.h"

struct CustomOverlay {
    std::string name;  // "CustomText" or "CustomImage"
    bool visible = true;
    bool isImage = false;
    std::string originalImagePath;  // the file the user chose for an image overlay
    std::string imageFileName;      // picture in the workspace's "overlays" folder
    int position = 3;               // 0 left top, 1 right top, 2 left bottom, 3 right bottom, 4 centre
    // Text overlays only; an image overlay keeps these defaults.
    std::string text;
    std::string fontFaceName;
    int pointSize = 18;
    int style = 0;
    int weight = 90;
    bool underlined = false;
    ColourBytes colour;

    bool operator==(const CustomOverlay& o) const {
        return name == o.name && visible == o.visible && isImage == o.isImage &&
               originalImagePath == o.originalImagePath && imageFileName == o.imageFileName &&
               position == o.position && text == o.text && fontFaceName == o.fontFaceName &&
               pointSize == o.pointSize && style == o.style && weight == o.weight && underlined == o.underlined &&
               colour == o.colour;
    }
    bool operator!=(const CustomOverlay& o) const { return !(*this == o); }
};

// Ordered by name; the first entry read under a name wins.
using CustomOverlays = std::map<std::string, CustomOverlay>;
