// Which status-line field lies under the mouse, without the toolkit.
#pragma once

#include <vector>

struct StatusFieldRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Index of the first field whose rectangle contains (x, y) (left and top
// edges inside, right and bottom edges outside); -1 when none does.
int StatusFieldAt(const std::vector<StatusFieldRect>& fields, int x, int y);
