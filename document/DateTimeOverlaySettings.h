// The date/time overlay of a scene: which lines it shows, where and how.
#pragma once

#include <string>

// A colour as four bytes 0-255.
struct ColourBytes {
    int r = 255, g = 255, b = 255, a = 255;
    bool operator==(const ColourBytes& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ColourBytes& o) const { return !(*this == o); }
};

extern const char* const kDefaultOverlayFontFile;  // "mplus-1p-medium.ttf"

struct DateTimeOverlaySettings {
    bool needsRebuild = true;  // the overlay object must be built anew before the next frame
    bool showDate = false;
    bool showTime = false;
    bool showLocation = false;
    int position = 1;          // 0 left top, 1 right top, 2 left bottom, 3 right bottom, 4 centre
    bool timeFormat = true;    // true 24-hour clock, false 12-hour with "AM"/"PM"
    std::string fontFileName = kDefaultOverlayFontFile;
    ColourBytes colour;
    int pointSize = 25;

    // Compares the stored values; `needsRebuild` is run-time state.
    bool operator==(const DateTimeOverlaySettings& o) const {
        return showDate == o.showDate && showTime == o.showTime && showLocation == o.showLocation &&
               position == o.position && timeFormat == o.timeFormat && fontFileName == o.fontFileName &&
               colour == o.colour && pointSize == o.pointSize;
    }
    bool operator!=(const DateTimeOverlaySettings& o) const { return !(*this == o); }
};
