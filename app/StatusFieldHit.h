// Which status-line field lies under the mouse, without the toolkit.
#pragma once

#include <vector>

#include "PixelRect.h"

// Index of the first field whose rectangle contains (x, y) (left and top
// edges inside, right and bottom edges outside); -1 when none does.
int StatusFieldAt(const std::vector<PixelRect>& fields, int x, int y);
