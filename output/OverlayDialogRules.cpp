/*
 * Maps stored overlay settings to what the dialogs' controls can show, and back again. Each
 * control maps through a table of three choices, with a fallback for values it cannot show. On OK
 * the form is compared with the form the stored values give, and only a control that was moved
 * writes its value. A stored value no control can show therefore survives an unchanged dialog.
 */
#include "OverlayDialogRules.h"

#include "CNumberText.h"

const char* const kCustomTextName = "CustomText";
const char* const kCustomImageName = "CustomImage";

namespace {
const char* const kFontFiles[] = {"times.ttf", "mplus-1p-medium.ttf", "zel-ts.ttf"};
const int kPointSizes[] = {18, 25, 40};
}  // namespace

int FontChoiceOfFile(const std::string& fontFile) {
    for (int i = 0; i < 3; ++i)
        if (fontFile == kFontFiles[i]) return i;
    // Any unknown font file, including an empty one, shows the first choice.
    return 0;
}

std::string FontFileOfChoice(int choice) { return kFontFiles[choice >= 0 && choice < 3 ? choice : 0]; }

// Only 18 and 40 have choices of their own; 30, for example, shows Middle (1).
int SizeChoiceOfPoints(int pointSize) { return pointSize == 18 ? 0 : pointSize == 40 ? 2 : 1; }

// An out-of-range choice gives the middle size, 25 points.
int PointsOfSizeChoice(int choice) { return kPointSizes[choice >= 0 && choice < 3 ? choice : 1]; }

// Any position outside 0 to 3 shows left top (0).
int CornerChoiceOf(int position) { return position >= 0 && position <= 3 ? position : 0; }

DateTimeOverlayForm DateTimeFormFromSettings(const DateTimeOverlaySettings& s) {
    DateTimeOverlayForm form;
    form.showDate = s.showDate;
    form.showTime = s.showTime;
    form.showLocation = s.showLocation;
    form.twentyFourHours = s.timeFormat;
    form.corner = CornerChoiceOf(s.position);
    form.fontChoice = FontChoiceOfFile(s.fontFileName);
    form.sizeChoice = SizeChoiceOfPoints(s.pointSize);
    form.colour = s.colour;
    return form;
}

DateTimeOverlaySettings DateTimeSettingsFromForm(const DateTimeOverlaySettings& stored,
                                                 const DateTimeOverlayForm& form) {
    // This is the form the dialog opened with, so a difference means the user moved that control.
    const DateTimeOverlayForm shown = DateTimeFormFromSettings(stored);
    DateTimeOverlaySettings s = stored;
    s.showDate = form.showDate;
    s.showTime = form.showTime;
    s.showLocation = form.showLocation;
    s.timeFormat = form.twentyFourHours;
    if (form.corner != shown.corner) s.position = form.corner;
    if (form.fontChoice != shown.fontChoice) s.fontFileName = FontFileOfChoice(form.fontChoice);
    // A stored 30 points shows Middle: left on Middle, 30 is kept; moved to Large, 40 is stored.
    if (form.sizeChoice != shown.sizeChoice) s.pointSize = PointsOfSizeChoice(form.sizeChoice);
    // Only red, green and blue are taken, so the stored alpha stays.
    s.colour.r = form.colour.r;
    s.colour.g = form.colour.g;
    s.colour.b = form.colour.b;
    s.needsRebuild = true;
    return s;
}

std::string CustomFontDescription(const std::string& faceName, int pointSize) {
    return faceName + FormatC(", %d", pointSize);
}

CustomOverlayForm CustomFormFromOverlays(const CustomOverlays& overlays) {
    CustomOverlayForm form;
    const auto text = overlays.find(kCustomTextName);
    if (text != overlays.end()) {
        form.showText = text->second.visible;
        form.text = text->second.text;
        form.textCorner = CornerChoiceOf(text->second.position);
        form.fontFaceName = text->second.fontFaceName;
        form.pointSize = text->second.pointSize;
    }
    const auto image = overlays.find(kCustomImageName);
    if (image != overlays.end()) {
        form.showImage = image->second.visible;
        form.imageFile = image->second.imageFileName;
        form.imageCorner = CornerChoiceOf(image->second.position);
    }
    return form;
}

bool ApplyCustomOverlayForm(CustomOverlays& overlays, const CustomOverlayForm& form) {
    const CustomOverlayForm shown = CustomFormFromOverlays(overlays);
    bool renderText = false;
    const auto text = overlays.find(kCustomTextName);
    if (text != overlays.end()) {
        CustomOverlay& entry = text->second;
        // A checked switch with empty text changes nothing in the entry, and the font fields are
        // never written here.
        if (form.showText && !form.text.empty()) {
            entry.visible = true;
            entry.text = form.text;
            if (form.textCorner != shown.textCorner) entry.position = form.textCorner;
            renderText = true;
        } else if (!form.showText) {
            entry.visible = false;
        }
    }
    const auto image = overlays.find(kCustomImageName);
    if (image != overlays.end()) {
        CustomOverlay& entry = image->second;
        // The form's image file is never copied back; only visibility and a moved corner are.
        if (form.showImage && !form.imageFile.empty()) {
            entry.visible = true;
            if (form.imageCorner != shown.imageCorner) entry.position = form.imageCorner;
        } else if (!form.showImage) {
            entry.visible = false;
        }
    }
    return renderText;
}
