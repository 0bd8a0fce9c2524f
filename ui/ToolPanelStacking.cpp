#include "ToolPanelStacking.h"

#include <algorithm>

namespace {
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

std::vector<PixelRect> StackToolPanels(const std::vector<PixelRect>& panels, const PixelRect& screen, int gap) {
    std::vector<PixelRect> placed;
    for (PixelRect panel : panels) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const PixelRect& other : placed) {
                if (!Overlap(panel, other)) continue;
                panel.y = other.y + other.height + gap;
                moved = true;
            }
            if (!placed.empty() && panel.y + panel.height > screen.y + screen.height) {
                // A new column right of everything placed, from the top of the first.
                int right = 0;
                for (const PixelRect& other : placed) right = std::max(right, other.x + other.width);
                const PixelRect next{right + gap, placed.front().y, panel.width, panel.height};
                // A column beyond the screen's right edge helps nobody: keep the stacked place.
                if (next.x + next.width > screen.x + screen.width) break;
                panel = next;
                moved = true;
            }
        }
        placed.push_back(panel);
    }
    return placed;
}
