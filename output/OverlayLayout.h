// Where the overlays sit on the view: corner rules for the date/time text
// and the custom pictures, in pixels, as the engine's overlay elements take
// them (alignment to an edge of the view, then an offset from that edge).
#pragma once

#include <string>

// Overlay corners as stored: 0 left top, 1 right top, 2 left bottom,
// 3 right bottom, 4 centre.
enum OverlayCorner : int {
    kOverlayLeftTop = 0,
    kOverlayRightTop = 1,
    kOverlayLeftBottom = 2,
    kOverlayRightBottom = 3,
    kOverlayCentre = 4,
};

// The stored corner, or `fallback` for a value no corner has (a damaged
// scene file).
int ValidOverlayCorner(int position, int fallback);

struct OverlayPlacement {
    enum Edge { kStart, kCentre, kEnd };  // left/top, centre, right/bottom
    Edge vertical = kStart;
    Edge horizontal = kStart;
    float top = 0;   // from the vertical edge; negative above the bottom
    float left = 0;  // from the horizontal edge; negative left of the right
    // Text only: how the lines stand on `left`.
    enum TextAlign { kAlignLeft, kAlignRight, kAlignCentre };
    TextAlign textAlign = kAlignLeft;
};

// Margin between an overlay and the edges of the view, in pixels.
constexpr float kOverlayMargin = 30;

// Lines of an overlay text: the line breaks, and one more when the text does
// not end with one ("" counts one line, "a\n" one, "a\nb" two).
int CountTextLines(const std::string& text);

// The stored point size of the date/time text, or the default 25 for a
// size no font texture could be made at (below 1 or above 200 points).
int ValidOverlayPointSize(int pointSize);

// Character height in pixels of a font of `pointSize` points at 96 dpi.
float OverlayCharacterHeight(int pointSize);

// The date/time text of `textHeight` pixels at corner `position`: 30 pixels
// from the edges, its last line 30 pixels above the bottom edge at the
// bottom corners; right corners align the lines to the right.
OverlayPlacement PlaceTextOverlay(int position, float textHeight);

// A picture of `width` x `height` pixels at corner `position`, 30 pixels
// from the edges.
OverlayPlacement PlaceImageOverlay(int position, float width, float height);
