/*
 * Compute chooses the column count, thumbnail size, sheet size and cell positions. Checked wraps
 * it, turning an empty cell list or a thumbnail narrower than kMinimumThumbWidth into an empty
 * layout plus a message.
 */
#include "ContactSheetLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

ContactSheetLayout ContactSheetLayout::Compute(int count, int width, int height, int maxWidth, int captionHeight) {
    ContactSheetLayout layout;
    if (count <= 0 || width <= 0 || height <= 0) return layout;
    // As many columns as make the grid of cells roughly square.
    const double cellAspect = static_cast<double>(height + captionHeight) / width;
    // For example, 12 images of 200x100 with a caption of 22 give cellAspect 122/200 = 0.61. Then
    // ceil(sqrt(12 × 0.61)) = ceil(2.705) gives 3 columns and 4 rows.
    int columns = static_cast<int>(std::ceil(std::sqrt(count * cellAspect)));
    columns = std::clamp(columns, 1, count);
    // The width left after columns + 1 gaps, split evenly. A thumbnail is never wider than the
    // source width.
    const int fit = (maxWidth - (columns + 1) * kGap) / columns;
    const int thumbWidth = std::max(1, std::min(width, fit));
    // The height follows the same scale as the width and is at least 1.
    const int thumbHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(thumbWidth) * height / width)));
    layout.columns = columns;
    // Ceiling division: 12 images in 3 columns give 4 rows, and 13 give 5.
    layout.rows = (count + columns - 1) / columns;
    layout.thumbWidth = thumbWidth;
    layout.thumbHeight = thumbHeight;
    layout.captionHeight = captionHeight;
    // Sizes in 64 bits: a million images would overflow the sheet's height.
    const long long sheetWidth = static_cast<long long>(columns) * thumbWidth + (columns + 1LL) * kGap;
    const long long sheetHeight =
        static_cast<long long>(layout.rows) * (thumbHeight + captionHeight) + (layout.rows + 1LL) * kGap;
    // Clamped to int so an oversized sheet still reports a size; the test below uses the 64-bit
    // values.
    layout.sheetWidth = static_cast<int>(std::min<long long>(sheetWidth, std::numeric_limits<int>::max()));
    layout.sheetHeight = static_cast<int>(std::min<long long>(sheetHeight, std::numeric_limits<int>::max()));
    if (sheetWidth > maxWidth || sheetHeight > kMaximumHeight) return layout;  // no cells: Checked says why
    for (int i = 0; i < count; ++i) {
        SheetCell cell;
        cell.x = kGap + (i % columns) * (thumbWidth + kGap);
        cell.y = kGap + (i / columns) * (thumbHeight + captionHeight + kGap);
        cell.captionY = cell.y + thumbHeight;
        layout.cells.push_back(cell);
    }
    return layout;
}

ContactSheetLayout ContactSheetLayout::Checked(int count, int width, int height, int maxWidth, int captionHeight,
                                               std::string& why) {
    ContactSheetLayout layout = Compute(count, width, height, maxWidth, captionHeight);
    // A count of 0 or less returns Compute's empty layout and leaves why untouched.
    if (count > 0 && (layout.cells.empty() || layout.thumbWidth < kMinimumThumbWidth)) {
        why = std::to_string(count) + " images of " + std::to_string(width) + "x" + std::to_string(height) +
              " do not fit one contact sheet of at most " + std::to_string(maxWidth) + "x" +
              std::to_string(kMaximumHeight) + " pixels with thumbnails at least " + std::to_string(kMinimumThumbWidth) +
              " pixels wide";
        // A fresh layout is returned because Compute may have filled cells even when the
        // thumbnails are too narrow.
        return ContactSheetLayout();
    }
    return layout;
}
