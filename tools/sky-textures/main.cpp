// tessarine-sky-textures: makes the atmosphere engine's textures from data.
//   tessarine-sky-textures <moon albedo map> <output folder>
// writes sun.tga, radial-glow.tga, moonday1.tga ... moonday30.tga and the cloud
// decks' stratus.tga, cirrus.tga, cirrus2.tga and cirrocumulus.tga.
#include "CloudTextures.h"
#include "MoonPhaseRenderer.h"
#include "SunTextures.h"

#include <FreeImage.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Loads any format FreeImage recognises from the file's content, converts it to 8-bit grey and
// copies it top row first into width × height bytes. It returns false on an unknown format or a
// failed load or conversion, and width and height are set only after those steps succeed.
bool ReadGrey(const std::string& path, std::vector<unsigned char>& grey, int& width, int& height) {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) return false;
    FIBITMAP* bitmap = FreeImage_Load(format, path.c_str(), 0);
    if (!bitmap) return false;
    FIBITMAP* eight = FreeImage_ConvertToGreyscale(bitmap);
    // The loaded bitmap is freed as soon as the grey copy exists. Only the grey copy is read from
    // here on, and it is freed after its rows are copied.
    FreeImage_Unload(bitmap);
    if (!eight) return false;
    width = static_cast<int>(FreeImage_GetWidth(eight));
    height = static_cast<int>(FreeImage_GetHeight(eight));
    grey.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom-up.
        const BYTE* row = FreeImage_GetScanLine(eight, height - 1 - y);
        std::copy(row, row + width, grey.begin() + static_cast<std::size_t>(y) * width);
    }
    FreeImage_Unload(eight);
    return true;
}
}  // namespace

// Exits with 2 for a wrong argument count, 1 for an unreadable map or any failed write, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <moon albedo map> <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = std::string(argv[2]) + "/";
    std::vector<unsigned char> grey;
    int width = 0, height = 0;
    if (!ReadGrey(argv[1], grey, width, height)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    // Each write comes before "&& ok", so every texture is still attempted after an earlier
    // failure, and one message at the end reports any failure.
    bool ok = SunTextures::Disc(64).Write(out + "sun.tga");
    ok = SunTextures::Glow(128, 4.0).Write(out + "radial-glow.tga") && ok;
    ok = CloudTextures::Stratus(256, 17).Write(out + "stratus.tga") && ok;
    ok = CloudTextures::Cirrus(256, 29, 6.0).Write(out + "cirrus.tga") && ok;
    ok = CloudTextures::Cirrus(256, 31, 3.0).Write(out + "cirrus2.tga") && ok;
    ok = CloudTextures::CirroCumulus(256, 43).Write(out + "cirrocumulus.tga") && ok;
    // The grey map is moved into the renderer and is not used here afterwards.
    const MoonPhaseRenderer moon(std::move(grey), width, height);
    // Writes 30 phase images of 128 pixels, numbered from 1; each one renders the elongation at
    // the centre of its thirtieth of the circle.
    for (int d = 1; d <= 30; ++d)
        ok = moon.Render(MoonPhaseRenderer::ElongationOfImage(d), 128).Write(out + "moonday" + std::to_string(d) + ".tga") &&
             ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
