// The value rules of the image settings dialog and of the capture command,
// kept apart from the dialog so that they are tested without a display: how
// the typed size is read and bounded, which stored format is selected, and
// how the filter list entries are split.
#pragma once

#include <functional>
#include <string>

// Smallest width or height of a captured image.
constexpr int kMinimumCaptureSize = 2;

// Number of entries in the image filter list (BMP, PNG, JPEG).
int ImageFilterCount();

// The filter-list entry `index` ("PNG (*.png)|*.png"); the first for an
// index outside the list.
std::string ImageFilter(int index);

// The entry of the format choice for the stored index: the stored one when
// it lies in the list, else the first (BMP).
int CaptureFormatSelection(long stored);

// What the format choice shows for a filter: the part before the first "|".
std::string FilterLabel(const std::string& filter);

// The file extension a filter stands for, with its dot (".png"); empty when
// the filter names none.
std::string FilterExtension(const std::string& filter);

// A size text as typed: true when all of it is a base-10 integer (an
// optional sign, digits, nothing after them). Values beyond the int range
// are clamped, so that they still count as out of range.
bool ParseCaptureSize(const std::string& text, int& value);

// A width or height the capture can render: 2 up to `maxCaptureSize`.
bool IsCaptureSizeInRange(int size, int maxCaptureSize);

enum class CustomSizeCheck { kAccepted, kNotNumbers, kOutOfRange };

// The dialog's verdict on a custom size: both texts must be numbers, then
// both must lie in range. `width` and `height` receive the numbers.
CustomSizeCheck CheckCustomSize(const std::string& widthText, const std::string& heightText, int maxCaptureSize,
                                int& width, int& height);

// The path the image is written to: the filter's extension is appended when
// the chosen file name has none, so that the image writer knows the format.
std::string PathWithFilterExtension(const std::string& path, const std::string& filter);

// The folder the capture's save dialog starts in: the folder of the last saved
// image while it is still a folder, else the user's pictures folder, else the
// home folder (never the program's own folder, where the dialog would
// otherwise open).
std::string CaptureStartFolder(const std::string& lastFolder, const std::string& picturesFolder,
                               const std::string& homeFolder,
                               const std::function<bool(const std::string&)>& isFolder);
