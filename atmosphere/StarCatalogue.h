#pragma once

#include <vector>

namespace Welkin {

// One catalogue star, J2000 equator and equinox, epoch 2000.0.
struct Star {
    double magnitude = 9999.0;  // visual; 9999 marks the end of the table
    double rightAscension = 0.0;  // radians
    double declination = 0.0;     // radians
    unsigned char red = 255, green = 255, blue = 255;
    double properMotionRa = 0.0;   // radians of right ascension per year
    double properMotionDec = 0.0;  // radians per year
};

// The bright stars to visual magnitude 5.0, compiled into the engine from the
// Yale Bright Star Catalogue, brightest first and closed by a magnitude-9999
// record. Colours come from the B-V index through the black-body temperature.
class StarCatalogue {
public:
    // The table including its closing record.
    static const std::vector<Star>& Stars();
    // Number of stars, without the closing record.
    static std::size_t Count();
    // Position at an epoch given in Julian years from 2000.0, with the proper
    // motion applied linearly (good to well under an arcsecond over centuries
    // for all but the very fastest stars).
    static void PositionAt(const Star& star, double yearsSince2000, double& rightAscension, double& declination);
    // Display colour of a black body seen through the B-V index (white without one).
    static void ColorFromBMinusV(double bMinusV, unsigned char& r, unsigned char& g, unsigned char& b);
};

}  // namespace Welkin
