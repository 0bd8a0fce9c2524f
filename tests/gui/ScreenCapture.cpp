/*
 * Takes screenshots of the X root window with ImageMagick's import tool and measures one rectangle
 * of the saved PNG. AnalyseImage counts pixels brighter than near-black and distinct colours after
 * reducing each channel to 5 bits.
 */
#include "ScreenCapture.h"

#include <cstdlib>
#include <set>
#include <stdexcept>

#include <wx/image.h>
#include <wx/init.h>

bool CaptureScreen(const std::string& pngPath) {
    const std::string command = "import -window root '" + pngPath + "' 2>/dev/null";
    // True only when the shell command exits with status 0; its error output is discarded.
    return std::system(command.c_str()) == 0;
}

ScreenStats AnalyseImage(const std::string& pngPath, int x, int y, int width, int height) {
    // Created once on the first call, so wx is initialised and PNG loading works outside a wx
    // application.
    static wxInitializer wx;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(pngPath, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot read " + pngPath);
    ScreenStats stats;
    stats.width = width;
    stats.height = height;
    std::set<int> colours;
    long nonBlack = 0, total = 0;
    // Both loops stop at the image edges, so a rectangle reaching past the image counts only the
    // pixels inside it. Width and height in the result stay as requested.
    for (int row = y; row < y + height && row < image.GetHeight(); ++row) {
        for (int column = x; column < x + width && column < image.GetWidth(); ++column) {
            const int r = image.GetRed(column, row), g = image.GetGreen(column, row), b = image.GetBlue(column, row);
            if (r > 16 || g > 16 || b > 16) ++nonBlack;
            // Packs 5 bits per channel into one key, e.g. (255, 128, 0) gives (31<<10)|(16<<5)|0 =
            // 32256.
            colours.insert(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            ++total;
        }
    }
    // An empty or fully clipped rectangle gives a fraction of 0 rather than a division by zero.
    stats.nonBlackFraction = total > 0 ? double(nonBlack) / double(total) : 0;
    stats.distinctColours = static_cast<int>(colours.size());
    return stats;
}
