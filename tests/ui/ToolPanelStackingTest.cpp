// The first places of the tool panels: defaults kept when the panels fit,
// a panel moved below the one it would cover, a new column when the screen's
// bottom is reached.
#include <gtest/gtest.h>

#include "ToolPanelStacking.h"

namespace {
// Compares all four fields, so a panel counts as placed right only if both its position and its
// size match.
bool Same(const PixelRect& a, const PixelRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

TEST(ToolPanelStacking, PanelsThatWouldCoverOneAnotherAreStackedOrPutInANewColumn) {
    const PixelRect screen{0, 0, 1280, 1024};
    struct Case {
        const char* what;
        std::vector<PixelRect> panels, expected;
    };
    // The gap is 4 in every row, so a panel moved below another starts at that panel's bottom + 4:
    // 202 + 510 + 4 = 716. The third panel would then run from 716 + 200 + 4 = 920 to 1320, past
    // the 1024 bottom, so it starts a column at 650 + 240 + 4 = 894. With 600-wide panels that
    // column would end past 1280.
    const std::vector<Case> cases = {
        {"small panels keep their defaults",
         {{650, 202, 230, 200}, {646, 452, 230, 100}, {642, 602, 230, 150}},
         {{650, 202, 230, 200}, {646, 452, 230, 100}, {642, 602, 230, 150}}},
        {"a tall first panel pushes the next below it",
         {{650, 202, 240, 510}, {646, 452, 240, 200}},
         {{650, 202, 240, 510}, {646, 716, 240, 200}}},
        {"the third does not fit below: a new column at the first one's top",
         {{650, 202, 240, 510}, {646, 452, 240, 200}, {642, 602, 260, 400}},
         {{650, 202, 240, 510}, {646, 716, 240, 200}, {894, 202, 260, 400}}},
        {"no room to the right either: stays stacked",
         {{650, 202, 600, 510}, {646, 452, 600, 600}},
         {{650, 202, 600, 510}, {646, 716, 600, 600}}},
        {"side by side panels do not move",
         {{0, 0, 100, 500}, {200, 100, 100, 500}},
         {{0, 0, 100, 500}, {200, 100, 100, 500}}},
    };
    for (const Case& c : cases) {
        const std::vector<PixelRect> placed = StackToolPanels(c.panels, screen, 4);
        // A count mismatch ends the whole test, since ASSERT returns from the test body, so later
        // rows go unchecked.
        ASSERT_EQ(placed.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_TRUE(Same(placed[i], c.expected[i]))
                << c.what << ": panel " << i << " at " << placed[i].x << "," << placed[i].y;
    }
}
