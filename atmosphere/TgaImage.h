#pragma once

#include <string>
#include <vector>

namespace Welkin {

// An 8-bit RGBA image in the Targa format the engine's textures use: read from
// uncompressed or run-length true-colour (24/32 bit) and grey (8 bit) files,
// written as uncompressed 32-bit files with the origin at the top left.
class TgaImage {
public:
    TgaImage() = default;
    TgaImage(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return pixels.empty(); }
    // Rows top to bottom, 4 bytes per pixel (r, g, b, a).
    unsigned char* Pixel(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const unsigned char* Pixel(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::vector<unsigned char>& Pixels() const { return pixels; }

    // False (and the image left empty) for a file that is missing, truncated or
    // of a kind not listed above; error names the reason.
    bool Read(const std::string& path, std::string* error = nullptr);
    bool Decode(const std::vector<unsigned char>& bytes, std::string* error = nullptr);
    bool Write(const std::string& path) const;

private:
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

}  // namespace Welkin
