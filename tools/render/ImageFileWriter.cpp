#include "ImageFileWriter.h"

#include "ImageCapture.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

void ImageFileWriter::operator()(const std::string& path, const std::vector<unsigned char>& bgr, int width,
                                 int height) const {
    const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (!png) {
        ImageCapture::Write(path, bgr, width, height);
        return;
    }
    if (width < 1 || height < 1 || bgr.size() != std::size_t(width) * std::size_t(height) * 3)
        throw std::invalid_argument("The image size is empty.");
    // The capture reads the engine's PF_B8G8R8, which on a little-endian
    // machine lies in memory as red, green, blue: the toolkit's own order.
    // Its image owns (and frees) the buffer.
    unsigned char* rgb = static_cast<unsigned char*>(std::malloc(bgr.size()));
    if (!rgb) throw std::bad_alloc();
    std::memcpy(rgb, bgr.data(), bgr.size());
    wxImage image(width, height, rgb, false);
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, pngLevel_);
    // At the fast levels one cheap row filter (each byte less its left
    // neighbour) instead of trying all five on every row, which costs more
    // than the compression itself there.
    constexpr int kSubFilter = 0x10;  // the PNG library's PNG_FILTER_SUB
    if (pngLevel_ <= 3) image.SetOption(wxIMAGE_OPTION_PNG_FILTER, kSubFilter);
    wxLogNull quiet;  // the exception below names the file; no box from a worker thread
    wxFileOutputStream out(wxString::FromUTF8(path));
    if (!out.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG) || !out.Close())
        throw std::runtime_error("the PNG encoder could not write it");
}
