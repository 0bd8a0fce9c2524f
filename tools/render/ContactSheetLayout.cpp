#include "ContactSheetLayout.h"

#include <algorithm>
#include <cmath>

ContactSheetLayout ContactSheetLayout::Compute(int count, int width, int height, int maxWidth, int captionHeight) {
    ContactSheetLayout layout;
    if (count <= 0 || width <= 0 || height <= 0) return layout;
    // As many columns as make the grid of cells roughly square.
    const double cellAspect = static_cast<double>(height + captionHeight) / width;
    int columns = static_cast<int>(std::ceil(std::sqrt(count * cellAspect)));
    columns = std::clamp(columns, 1, count);
    const int fit = (maxWidth - (columns + 1) * kGap) / columns;
    const int thumbWidth = std::max(1, std::min(width, fit));
    const int thumbHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(thumbWidth) * height / width)));
    layout.columns = columns;
    layout.rows = (count + columns - 1) / columns;
    layout.thumbWidth = thumbWidth;
    layout.thumbHeight = thumbHeight;
    layout.captionHeight = captionHeight;
    layout.sheetWidth = columns * thumbWidth + (columns + 1) * kGap;
    layout.sheetHeight = layout.rows * (thumbHeight + captionHeight) + (layout.rows + 1) * kGap;
    for (int i = 0; i < count; ++i) {
        SheetCell cell;
        cell.x = kGap + (i % columns) * (thumbWidth + kGap);
        cell.y = kGap + (i / columns) * (thumbHeight + captionHeight + kGap);
        cell.captionY = cell.y + thumbHeight;
        layout.cells.push_back(cell);
    }
    return layout;
}
