#include "StatusFieldHit.h"

int StatusFieldAt(const std::vector<PixelRect>& fields, int x, int y) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const PixelRect& r = fields[i];
        // With x = 10 and width = 20, x 29 hits and 30 does not; where rectangles overlap, the
        // lower index wins.
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return static_cast<int>(i);
    }
    return -1;
}
