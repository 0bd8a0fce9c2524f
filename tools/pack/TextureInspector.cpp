/*
 * Reports a texture's size and alpha from a file or from bytes in memory, loading with FreeImage's
 * no-pixels flag so that only the header is decoded where the format allows.
 */
#include "TextureInspector.h"

#include <FreeImage.h>

namespace {

// Describe unloads the bitmap it is given; a null bitmap gives the default, unreadable info.
TextureInfo Describe(FIBITMAP* bitmap) {
    TextureInfo info;
    if (!bitmap) return info;
    info.readable = true;
    info.width = static_cast<int>(FreeImage_GetWidth(bitmap));
    info.height = static_cast<int>(FreeImage_GetHeight(bitmap));
    info.hasAlpha = FreeImage_IsTransparent(bitmap) || FreeImage_GetBPP(bitmap) == 32;
    FreeImage_Unload(bitmap);
    return info;
}

}  // namespace

TextureInfo InspectTexture(const std::string& path) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    // When the content is not recognised, the file name's extension decides.
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return TextureInfo();
    return Describe(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
}

TextureInfo InspectTexture(const unsigned char* data, std::size_t size) {
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
    TextureInfo info;
    // The memory version has no name to fall back on, so only the content decides.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
        info = Describe(FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS));
    FreeImage_CloseMemory(memory);
    return info;
}
