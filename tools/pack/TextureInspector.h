// Looks at texture files before they go into the archive.
#pragma once

#include <string>

struct TextureInfo {
    bool readable = false;  // the image library recognises and can decode the header
    bool hasAlpha = false;  // an alpha channel or a transparent palette entry
    int width = 0;
    int height = 0;
};

// Reads only the header where the format allows it.
TextureInfo InspectTexture(const std::string& path);
TextureInfo InspectTexture(const unsigned char* data, std::size_t size);
