// Where each image of a contact sheet goes: a grid of thumbnails that keep the
// images' aspect, each with a caption band below it, on a sheet no wider than
// the given width.
#pragma once

#include <string>
#include <vector>

struct SheetCell {
    int x = 0, y = 0;            // thumbnail's top left
    int captionY = 0;            // top of its caption band
};

struct ContactSheetLayout {
    int columns = 0, rows = 0;
    int thumbWidth = 0, thumbHeight = 0;
    int sheetWidth = 0, sheetHeight = 0;
    int captionHeight = 0;
    std::vector<SheetCell> cells;

    // `count` images of `width` × `height`; a sheet of at most `maxWidth`
    // pixels across, near-square in cells, thumbnails never larger than the
    // images. Empty (no cells) when there is nothing to lay out.
    static ContactSheetLayout Compute(int count, int width, int height, int maxWidth, int captionHeight);

    // Empty when the images do not fit one sheet: thumbnails narrower than
    // kMinimumThumbWidth (too many columns for the width) or a sheet higher
    // than kMaximumHeight. `why` then names the count and the sheet's size.
    static ContactSheetLayout Checked(int count, int width, int height, int maxWidth, int captionHeight,
                                      std::string& why);

    static constexpr int kGap = 8;
    static constexpr int kMinimumThumbWidth = 32;
    static constexpr int kMaximumHeight = 32768;
};
