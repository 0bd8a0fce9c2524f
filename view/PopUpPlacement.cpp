#include "PopUpPlacement.h"

#include <algorithm>

PixelRect PlacePopUpAtPointer(int pointerX, int pointerY, int width, int height, const PixelRect& screen) {
    PixelRect placed{pointerX, pointerY - height, width, height};
    if (screen.width <= 0 || screen.height <= 0) return placed;
    // Right and bottom first, then left and top, so a pop-up larger than the
    // screen keeps its top-left corner visible.
    placed.x = std::min(placed.x, screen.x + screen.width - width);
    placed.y = std::min(placed.y, screen.y + screen.height - height);
    placed.x = std::max(placed.x, screen.x);
    placed.y = std::max(placed.y, screen.y);
    return placed;
}
