// The contact sheet of a render run: every image scaled into its cell of the
// grid, with its caption below it, written as one PNG.
#pragma once

#include "RenderJobPlan.h"

#include <string>
#include <vector>

class ContactSheet {
public:
    // Images are read from `folder`; false with a message when one cannot be
    // read or the sheet cannot be written (no partial sheet is left).
    static bool Write(const std::string& sheetPath, const std::string& folder, const std::vector<RenderJobItem>& items,
                      int width, int height, std::string& error);
    // Whether `count` images of `width` x `height` fit one sheet; else a
    // message naming the count and the sheet's bounds. Asked before any image
    // is rendered.
    static bool Fits(std::size_t count, int width, int height, std::string& error);

    static constexpr int kMaximumWidth = 4096;
    static constexpr int kCaptionHeight = 22;
};
