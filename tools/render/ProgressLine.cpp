/*
 * Builds the progress text: Format writes the count, then adds the rate, and while images remain
 * it adds the time left, taken as the images left divided by the rate and shown through Duration.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string ProgressLine::Duration(double seconds) {
    // Negative seconds count as zero; 3723 s gives 1:02:03 and 67 s gives 1:07.
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

std::string ProgressLine::Format(long done, long total, double elapsedSeconds) {
    std::string line = std::to_string(done) + "/" + std::to_string(total) + " images";
    if (done <= 0 || !(elapsedSeconds > 0.0)) return line;
    const double rate = done / elapsedSeconds;
    char text[64];
    std::snprintf(text, sizeof text, "  %.1f per second", rate);
    line += text;
    if (done < total) line += "  " + Duration((total - done) / rate) + " left";
    return line;
}
