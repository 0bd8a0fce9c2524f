// Writes a 32-bit picture through the image library, in the format the file
// name's extension selects. Kept apart from the toolkit: the library's
// header defines names that the toolkit's headers take for Windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `bgra` holds `width` x `height` pixels of blue, green, red and alpha, top
// row first. False when the format is unknown, cannot be written with 32
// bits per pixel, or the file could not be written.
bool SaveBgraImage(const std::vector<std::uint8_t>& bgra, int width, int height, const std::string& path);
