/*
 * Fits and Write both call ContactSheetLayout::Checked with the same maximum width and caption
 * height, so a count Fits accepts before rendering gets the same grid in Write. Write paints each
 * image, rescaled into its cell, on a white 24-bit bitmap and centres its shortened caption in the
 * strip below. It then saves to a sibling ".partial.png" and renames that over sheetPath.
 */
#include "ContactSheet.h"

#include "ContactSheetLayout.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

bool ContactSheet::Fits(std::size_t count, int width, int height, std::string& error) {
    if (count == 0) {
        error = "no images for the contact sheet";
        return false;
    }
    std::string why;
    // The count is clamped into int so Checked never receives a wrapped value; the count > INT_MAX
    // test catches what the clamp hides.
    const int images = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
    if (count > std::size_t(std::numeric_limits<int>::max()) ||
        ContactSheetLayout::Checked(images, width, height, kMaximumWidth, kCaptionHeight, why).cells.empty()) {
        // why stays empty only when the INT_MAX test short-circuits and Checked is never called;
        // then the count itself is reported.
        error = "bad value for --sheet: " + (why.empty() ? std::to_string(count) + " images are too many" : why);
        return false;
    }
    return true;
}

bool ContactSheet::Write(const std::string& sheetPath, const std::string& folder, const std::vector<RenderJobItem>& items,
                         int width, int height, std::string& error) {
    // Repeating Fits guarantees items.size() fits an int and that the layout holds one cell per
    // item.
    if (!Fits(items.size(), width, height, error)) return false;
    std::string why;
    const ContactSheetLayout layout =
        ContactSheetLayout::Checked(static_cast<int>(items.size()), width, height, kMaximumWidth, kCaptionHeight, why);
    wxBitmap sheet(layout.sheetWidth, layout.sheetHeight, 24);
    {
        // The inner scope ends the memory DC before the bitmap is converted and saved.
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string path = (std::filesystem::path(folder) / items[i].fileName).string();
            wxImage image;
            {
                wxLogNull quiet;  // the message below says it better than the toolkit's box
                if (!image.LoadFile(wxString::FromUTF8(path))) {
                    error = "cannot read \"" + path + "\" for the contact sheet";
                    return false;
                }
            }
            // Every file is forced to the thumbnail size, which keeps the aspect of width x
            // height, not that of the file read.
            image.Rescale(layout.thumbWidth, layout.thumbHeight, wxIMAGE_QUALITY_HIGH);
            const SheetCell& cell = layout.cells[i];
            dc.DrawBitmap(wxBitmap(image), cell.x, cell.y);
            const wxString caption = wxControl::Ellipsize(wxString::FromUTF8(items[i].caption), dc, wxELLIPSIZE_END,
                                                          layout.thumbWidth);
            const wxSize extent = dc.GetTextExtent(caption);
            // The caption is centred: with thumbWidth 200 and a text 150 wide, it starts 25 pixels
            // into the cell.
            dc.DrawText(caption, cell.x + (layout.thumbWidth - extent.x) / 2,
                        cell.captionY + (layout.captionHeight - extent.y) / 2);
        }
    }
    const std::filesystem::path finalPath(sheetPath);
    std::filesystem::path partial = finalPath;
    // For example, "out/sheet.png" becomes "out/sheet.partial.png" in the same folder.
    partial.replace_filename(finalPath.stem().string() + ".partial.png");
    bool saved = false;
    {
        wxLogNull quiet;
        saved = sheet.ConvertToImage().SaveFile(wxString::FromUTF8(partial.string()), wxBITMAP_TYPE_PNG);
    }
    std::error_code failure;
    // A rename error lands in failure instead of throwing, so both failure paths share the cleanup
    // below.
    if (saved) std::filesystem::rename(partial, finalPath, failure);
    if (!saved || failure) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        error = "cannot write the contact sheet \"" + sheetPath + "\"";
        return false;
    }
    return true;
}
