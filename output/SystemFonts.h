// The system's font folders, searched for a font file by its name.
#pragma once

#include <string>

// The full path of the first file named `fileName` under the system font
// folders (/usr/share/fonts, /usr/local/share/fonts), or "" when none is.
std::string FindSystemFontFile(const std::string& fileName);
