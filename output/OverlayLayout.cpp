/*
 * Turns a stored corner number and an overlay's size into an OverlayPlacement: an edge alignment
 * on each axis plus a pixel offset from that edge. Text is sized as its line count times the
 * character height derived from the point size. Pictures use their own width and height.
 * Out-of-range corners and point sizes are replaced by the validation helpers.
 */
#include "OverlayLayout.h"

#include <algorithm>

int ValidOverlayCorner(int position, int fallback) {
    return position >= kOverlayLeftTop && position <= kOverlayCentre ? position : fallback;
}

int CountTextLines(const std::string& text) {
    const int breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    // "" gives 0 + 1 = 1, "a\n" gives 1 + 0 = 1, and "a\nb" gives 1 + 1 = 2.
    return breaks + (text.empty() || text.back() != '\n' ? 1 : 0);
}

// Sizes outside 1 to 200 all become 25.
int ValidOverlayPointSize(int pointSize) { return pointSize >= 1 && pointSize <= 200 ? pointSize : 25; }

// At 96 dpi, 25 points give 25 / 72 * 96 ≈ 33.33 pixels.
float OverlayCharacterHeight(int pointSize) { return static_cast<float>(pointSize) / 72.0f * 96.0f; }

OverlayPlacement PlaceTextOverlay(int position, float textHeight) {
    OverlayPlacement p;
    switch (position) {
        case kOverlayLeftTop:
            p.top = kOverlayMargin;
            p.left = kOverlayMargin;
            break;
        case kOverlayRightTop:
            p.horizontal = OverlayPlacement::kEnd;
            p.top = kOverlayMargin;
            // The text is anchored on the right edge and aligned right, so its lines end 30 pixels
            // inside that edge without knowing the text's width.
            p.left = -kOverlayMargin;
            p.textAlign = OverlayPlacement::kAlignRight;
            break;
        case kOverlayLeftBottom:
            p.vertical = OverlayPlacement::kEnd;
            p.top = -(textHeight + kOverlayMargin);
            p.left = kOverlayMargin;
            break;
        case kOverlayRightBottom:
            p.vertical = OverlayPlacement::kEnd;
            p.horizontal = OverlayPlacement::kEnd;
            p.top = -(textHeight + kOverlayMargin);
            p.left = -kOverlayMargin;
            p.textAlign = OverlayPlacement::kAlignRight;
            break;
        // Corner 4 and every other value land here: centred on both axes with zero offsets.
        default:
            p.vertical = OverlayPlacement::kCentre;
            p.horizontal = OverlayPlacement::kCentre;
            p.textAlign = OverlayPlacement::kAlignCentre;
            break;
    }
    return p;
}

OverlayPlacement PlaceImageOverlay(int position, float width, float height) {
    OverlayPlacement p;
    switch (position) {
        case kOverlayLeftTop:
            p.top = kOverlayMargin;
            p.left = kOverlayMargin;
            break;
        case kOverlayRightTop:
            p.horizontal = OverlayPlacement::kEnd;
            p.top = kOverlayMargin;
            // Pictures are not right-aligned like text, so the left offset also subtracts the
            // width to keep the right edge 30 pixels inside.
            p.left = -kOverlayMargin - width;
            break;
        case kOverlayLeftBottom:
            p.vertical = OverlayPlacement::kEnd;
            // Likewise the height is subtracted so the bottom edge sits 30 pixels above the view's
            // bottom.
            p.top = -kOverlayMargin - height;
            p.left = kOverlayMargin;
            break;
        case kOverlayRightBottom:
            p.vertical = OverlayPlacement::kEnd;
            p.horizontal = OverlayPlacement::kEnd;
            p.top = -kOverlayMargin - height;
            p.left = -kOverlayMargin - width;
            break;
        default:
            p.vertical = OverlayPlacement::kCentre;
            p.horizontal = OverlayPlacement::kCentre;
            break;
    }
    return p;
}
