/*
 * Checks the buffer size, lets FreeImage choose the format from the path's extension, wraps the
 * pixels as a 32-bit bitmap and saves it. The bitmap is unloaded whether or not the save succeeds.
 */
#include "BgraImageFile.h"

#include <FreeImage.h>

namespace {
// Without a handler the library's messages go nowhere; the caller reports
// the failure itself.
void IgnoreMessage(FREE_IMAGE_FORMAT, const char*) {}
}  // namespace

bool SaveBgraImage(const std::vector<std::uint8_t>& bgra, int width, int height, const std::string& path) {
    // The product is taken in size_t, so 640 x 480 needs exactly 1,228,800 bytes; any other length
    // returns false before any library call.
    if (width < 1 || height < 1 || bgra.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    FreeImage_SetOutputMessage(IgnoreMessage);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(format) || !FreeImage_FIFSupportsExportBPP(format, 32))
        return false;
    // The pitch is width*4 bytes with no row padding, and TRUE marks the first row in memory as
    // the top row.
    FIBITMAP* image = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bgra.data()), width, height, width * 4, 32,
                                                   0xFF0000, 0x00FF00, 0x0000FF, TRUE);
    if (!image) return false;
    const bool saved = FreeImage_Save(format, image, path.c_str(), 0) != 0;
    FreeImage_Unload(image);
    return saved;
}
