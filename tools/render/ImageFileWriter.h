// Encodes one rendered image into its file. PNG images are compressed at a
// chosen zlib level: a farm's frames are usually re-encoded into a video
// anyway, so the fast level 1 is the default and the smallest files (9)
// cost several times the time. Other formats go through the capture's own
// writer. Safe on the writer's thread: it touches no engine state.
#pragma once

#include <string>
#include <vector>

class ImageFileWriter {
public:
    static constexpr int kDefaultPngLevel = 1;

    explicit ImageFileWriter(int pngLevel = kDefaultPngLevel) : pngLevel_(pngLevel) {}

    // `bgr`: rows of blue, green, red bytes, top row first. Throws on failure.
    void operator()(const std::string& path, const std::vector<unsigned char>& bgr, int width, int height) const;

private:
    int pngLevel_;
};
