/*
 * Draws a text into a transparent PNG with FreeType and FreeImage. RenderTextImage splits the
 * decoded text into lines, measures the widest line and checks the picture's size. It then
 * rasterises each glyph into an 8-bit coverage mask and writes the style's colour with that mask
 * as alpha. The FreeType face and library are released once the mask is complete, before the
 * bitmap is allocated.
 */
#include "TextImageRenderer.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <cstring>
#include <vector>

#include "PackError.h"

namespace {

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4.
        // Continuation bytes and 0xF8 or above give 0.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte, or a sequence cut off by the end of the text, yields one U+FFFD and
        // advances one byte.
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four. For C3 A9, 0x03 << 6 joined with 0x29 gives U+00E9.
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

}  // namespace

std::string FindDefaultFontFile() {
    // The fixed paths are checked in order with stat, and the first that exists wins.
    for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                  "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"}) {
        struct stat st {};
        if (stat(candidate, &st) == 0) return candidate;
    }
    return "";
}

void RenderTextImage(const std::string& text, const TextImageStyle& style, const std::string& pngPath) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) throw PackError("cannot start the font renderer");
    FT_Face face;
    if (FT_New_Face(library, style.fontFile.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw PackError(style.fontFile + ": cannot load the font");
    }
    // The face is already loaded here, so both the face and the library are released before
    // throwing.
    if (style.pointSize < 1 || style.pointSize > 1000) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw PackError("text size " + std::to_string(style.pointSize) + " is outside 1..1000");
    }
    // Points become pixels at 96 dpi, so size 18 gives 18 * 96 / 72 = 24 pixels. Sizes 1 and 2
    // fall below 4 and are raised to 4.
    const int pixels = std::max(4, style.pointSize * 96 / 72);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    // Size metrics are 26.6 fixed point, and shifting by 6 gives whole pixels.
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);

    // First pass measures, second pass draws into an alpha mask.
    std::vector<std::vector<std::uint32_t>> lines(1);
    // '\r' is dropped so that CRLF text splits like LF. An empty text still has its one empty
    // line.
    for (std::uint32_t code : DecodeUtf8(text)) {
        if (code == '\n') lines.emplace_back();
        else if (code != '\r') lines.back().push_back(code);
    }
    const int margin = 4;
    // Measured in 64 bits: many long lines at a large size would overflow
    // the picture's size before the check below could see it.
    std::int64_t widest = 1;
    for (const auto& line : lines) {
        std::int64_t x = 0;
        // A glyph that cannot be loaded adds no width here and is skipped again when drawing, so
        // both passes agree.
        for (std::uint32_t code : line)
            if (!FT_Load_Char(face, code, FT_LOAD_DEFAULT)) x += face->glyph->advance.x >> 6;
        widest = std::max(widest, x);
    }
    // An empty text still measures 1 + 2 × 4 = 9 pixels wide.
    const std::int64_t wide = widest + 2 * margin;
    const std::int64_t high = std::int64_t(lineHeight) * std::int64_t(lines.size()) + 2 * margin;
    if (wide > kMaximumTextImageSide || high > kMaximumTextImageSide) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        throw PackError("the text of " + std::to_string(lines.size()) + " lines at size " +
                        std::to_string(style.pointSize) + " makes a picture of " + std::to_string(wide) + " x " +
                        std::to_string(high) + " pixels, more than " + std::to_string(kMaximumTextImageSide) +
                        " on a side");
    }
    const int width = static_cast<int>(wide), height = static_cast<int>(high);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * height, 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int penX = margin;
        // Line l's baseline lies ascender pixels below its top, l line heights below the top
        // margin.
        const int baseline = margin + ascender + static_cast<int>(l) * lineHeight;
        for (std::uint32_t code : lines[l]) {
            if (FT_Load_Char(face, code, FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face->glyph;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int x = penX + g->bitmap_left + static_cast<int>(col);
                    const int y = baseline - g->bitmap_top + static_cast<int>(row);
                    // Glyph pixels reaching past the picture, from negative bearings or
                    // descenders, are clipped.
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    std::uint8_t& m = mask[static_cast<std::size_t>(y) * width + x];
                    // Overlapping glyphs keep the higher coverage rather than adding past 255.
                    m = std::max(m, g->bitmap.buffer[row * g->bitmap.pitch + col]);
                }
            penX += static_cast<int>(g->advance.x >> 6);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!bitmap) throw PackError("out of memory for the overlay picture");
    for (int y = 0; y < height; ++y) {
        // The image library stores rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            BYTE* px = row + x * 4;
            px[FI_RGBA_RED] = style.colour[0];
            px[FI_RGBA_GREEN] = style.colour[1];
            px[FI_RGBA_BLUE] = style.colour[2];
            // The colour is the same over the whole picture, and only alpha carries the text.
            // Coverage 128 at alpha 255 gives 128, and coverage 255 at alpha 128 gives 128.
            px[FI_RGBA_ALPHA] = static_cast<BYTE>(mask[static_cast<std::size_t>(y) * width + x] * style.colour[3] / 255);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, pngPath.c_str(), PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    if (!saved) throw PackError(pngPath + ": cannot write the overlay picture");
}
