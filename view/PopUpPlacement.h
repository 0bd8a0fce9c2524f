// Where a navigation pop-up appears: its bottom-left corner at the mouse
// pointer, so it opens just above the status-line field that was clicked.
#pragma once

#include "PixelRect.h"

// Top-left corner of a pop-up of `width` × `height` whose bottom-left corner
// is at the pointer. Near the top or right edge of `screen` (the work area of
// the display under the pointer) the pop-up is pushed back inside it; an
// empty `screen` leaves the position as computed.
PixelRect PlacePopUpAtPointer(int pointerX, int pointerY, int width, int height, const PixelRect& screen);
