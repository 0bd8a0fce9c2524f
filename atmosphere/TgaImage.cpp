/*
 * Reads and writes Targa images. Decoding checks the 18-byte header and gathers the pixel bytes in
 * file order, either copied directly or expanded from run-length packets. It then converts them
 * into a fresh RGBA image with rows top to bottom. This image is replaced only once all of that
 * has succeeded. Writing does the reverse, always as 32-bit output.
 */
#include "atmosphere/TgaImage.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace Welkin {

TgaImage::TgaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

namespace {
bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}
}  // namespace

bool TgaImage::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    // The whole file is read into memory; an empty file then fails as a truncated header.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

bool TgaImage::Decode(const std::vector<unsigned char>& b, std::string* error) {
    *this = TgaImage();
    if (b.size() < 18) return Fail(error, "truncated header");
    // Standard header layout: id length, colour-map type, image type, then little-endian width and
    // height in bytes 12 to 15, bits per pixel and the descriptor.
    const int idLength = b[0], colorMapType = b[1], type = b[2];
    const int w = b[12] | (b[13] << 8), h = b[14] | (b[15] << 8);
    const int bits = b[16], descriptor = b[17];
    if (colorMapType != 0) return Fail(error, "colour-mapped images are not supported");
    const bool rle = type == 10 || type == 11;
    const bool grey = type == 3 || type == 11;
    if (!(type == 2 || type == 3 || rle)) return Fail(error, "unsupported image type");
    if (grey ? bits != 8 : (bits != 24 && bits != 32)) return Fail(error, "unsupported pixel size");
    // The cap keeps w times h times 4 far inside the range of the size computations below.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return Fail(error, "bad image size");
    const int bpp = bits / 8;
    const std::size_t count = static_cast<std::size_t>(w) * h;
    std::vector<unsigned char> raw;
    raw.reserve(count * bpp);
    // Pixel data starts after the header and the image id field; no colour map lies between, since
    // mapped images were rejected.
    std::size_t pos = 18 + idLength;
    if (!rle) {
        if (b.size() < pos + count * bpp) return Fail(error, "truncated pixel data");
        raw.assign(b.begin() + pos, b.begin() + pos + count * bpp);
    } else {
        while (raw.size() < count * bpp) {
            if (pos >= b.size()) return Fail(error, "truncated pixel data");
            const int header = b[pos++];
            // The low seven bits hold the pixel count minus one: header 0x83 repeats one pixel 4
            // times, and header 0x02 is followed by 3 literal pixels.
            const std::size_t n = (header & 0x7f) + 1;
            // A packet may not overrun the pixel count the header declares.
            if (raw.size() + n * bpp > count * bpp) return Fail(error, "run past the end of the image");
            if (header & 0x80) {
                if (pos + bpp > b.size()) return Fail(error, "truncated pixel data");
                for (std::size_t i = 0; i < n; ++i) raw.insert(raw.end(), b.begin() + pos, b.begin() + pos + bpp);
                pos += bpp;
            } else {
                if (pos + n * bpp > b.size()) return Fail(error, "truncated pixel data");
                raw.insert(raw.end(), b.begin() + pos, b.begin() + pos + n * bpp);
                pos += n * bpp;
            }
        }
    }
    TgaImage image(w, h);
    // With descriptor bit 0x20 set, rows are stored top first. Otherwise the first stored row is
    // the bottom one and goes to row h - 1.
    const bool topDown = (descriptor & 0x20) != 0;
    for (int y = 0; y < h; ++y) {
        const int row = topDown ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = &raw[(static_cast<std::size_t>(y) * w + x) * bpp];
            unsigned char* d = image.Pixel(x, row);
            if (grey) {
                d[0] = d[1] = d[2] = s[0];
                d[3] = 255;
            } else {
                // Files store blue, green, red and then alpha; 24-bit pixels get full opacity.
                d[0] = s[2], d[1] = s[1], d[2] = s[0];
                d[3] = bpp == 4 ? s[3] : 255;
            }
        }
    }
    *this = std::move(image);
    return true;
}

bool TgaImage::Write(const std::string& path) const {
    if (Empty()) return false;
    std::vector<unsigned char> out(18, 0);
    out[2] = 2;
    out[12] = width & 0xff, out[13] = (width >> 8) & 0xff;
    out[14] = height & 0xff, out[15] = (height >> 8) & 0xff;
    out[16] = 32;
    out[17] = 0x20 | 8;  // top-left origin, 8 alpha bits
    out.reserve(18 + pixels.size());
    // Pixels are written back in the file's blue, green, red, alpha order.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        out.push_back(pixels[i + 2]);
        out.push_back(pixels[i + 1]);
        out.push_back(pixels[i]);
        out.push_back(pixels[i + 3]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // A failed close also counts as failure, since buffered bytes may not have reached the file.
    return std::fclose(f) == 0 && ok;
}

}  // namespace Welkin
