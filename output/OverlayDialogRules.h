// What the two overlay dialogs show and what their OK gives back, apart
// from the toolkit. Only the switches can be changed; every other control
// shows the stored value, and a stored value that no control can show (a
// font of another name, a point size between the three, the centre) is kept
// rather than replaced by the control's nearest choice.
#pragma once

#include <string>

#include "CustomOverlay.h"
#include "DateTimeOverlaySettings.h"

// Font1 "times.ttf", Font2 "mplus-1p-medium.ttf", Font3 "zel-ts.ttf"; any
// other file shows Font1.
int FontChoiceOfFile(const std::string& fontFile);
std::string FontFileOfChoice(int choice);
// Small 18, Middle 25, Large 40; any other size shows Middle.
int SizeChoiceOfPoints(int pointSize);
int PointsOfSizeChoice(int choice);
// The corner a position radio shows (0 to 3): the centre shows left top.
int CornerChoiceOf(int position);

struct DateTimeOverlayForm {
    bool showDate = false;
    bool showTime = false;
    bool showLocation = false;
    bool twentyFourHours = true;
    int corner = 1;      // 0 left top, 1 right top, 2 left bottom, 3 right bottom
    int fontChoice = 1;  // 0 Font1, 1 Font2, 2 Font3
    int sizeChoice = 1;  // 0 Small, 1 Middle, 2 Large
    ColourBytes colour;  // red, green and blue; the picker has no alpha
};

DateTimeOverlayForm DateTimeFormFromSettings(const DateTimeOverlaySettings& settings);
// The settings the dialog gives back on OK, with `needsRebuild` set.
DateTimeOverlaySettings DateTimeSettingsFromForm(const DateTimeOverlaySettings& stored,
                                                 const DateTimeOverlayForm& form);

// The custom dialog's font field: face name and point size, "%s, %d".
std::string CustomFontDescription(const std::string& faceName, int pointSize);

struct CustomOverlayForm {
    bool showText = false;
    std::string text;
    int textCorner = 3;
    std::string fontFaceName;
    int pointSize = 18;
    bool showImage = false;
    std::string imageFile;
    int imageCorner = 2;
};

extern const char* const kCustomTextName;   // "CustomText"
extern const char* const kCustomImageName;  // "CustomImage"

// The dialog's contents: a missing text entry shows an empty text at the
// right bottom in 18 points; a missing image entry an empty file at the
// left bottom. A switch shows its entry's visible flag.
CustomOverlayForm CustomFormFromOverlays(const CustomOverlays& overlays);

// Applies OK: a checked, non-empty, existing text entry becomes visible
// (true is returned: its picture must be rendered again), an unchecked one
// invisible; the same for the image entry. Missing entries stay missing.
bool ApplyCustomOverlayForm(CustomOverlays& overlays, const CustomOverlayForm& form);
