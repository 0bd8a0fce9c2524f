// The one-line progress report of a render run on a terminal:
// "12/240 images  3.4 per second  1:07 left".
#pragma once

#include <string>

class ProgressLine {
public:
    // `done` of `total` images after `elapsedSeconds`; the rate and the time
    // left appear once one image is done.
    static std::string Format(long done, long total, double elapsedSeconds);
    // "1:07", "1:02:03"
    static std::string Duration(double seconds);
};
