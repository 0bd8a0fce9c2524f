#pragma once

#include <string>

namespace Welkin {

// Numbers in the engine's text files always use the "C" decimal point,
// whatever locale the host set for its user. Each reader takes the longest
// leading number (after blanks and a '+'), like atof and atoi, and gives 0
// when there is none.
class ClassicNumber {
public:
    static double ToDouble(const std::string& text);
    static int ToInt(const std::string& text);
    // False (value untouched) when the text is not one finite number as a whole.
    static bool Parse(const std::string& text, double& value);
};

}  // namespace Welkin
