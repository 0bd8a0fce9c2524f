// Reads back what the X server shows, to check rendered pixels.
#pragma once

#include <string>

struct ScreenStats {
    int width = 0;
    int height = 0;
    double nonBlackFraction = 0;  // share of pixels with any channel above 16
    int distinctColours = 0;      // colours after quantising each channel to 32 levels
};

// Saves the whole screen as PNG; returns false when that failed.
bool CaptureScreen(const std::string& pngPath);

// Statistics of a rectangle of a PNG file (throws when it cannot be read).
ScreenStats AnalyseImage(const std::string& pngPath, int x, int y, int width, int height);
