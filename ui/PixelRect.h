// A rectangle in pixels (screen or window coordinates), for the placement
// and hit-test rules that are kept free of the toolkit.
#pragma once

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
