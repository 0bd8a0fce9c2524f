// The font rules of the date/time overlay: which TrueType file it is drawn
// with, and which characters its texture must hold.
#pragma once

#include <functional>
#include <string>

// A bare file name: not empty, no directory part, not "." or "..". Names
// from a scene file name files in fixed folders and must stay inside them.
bool IsPlainFileName(const std::string& name);

// The file the overlay is drawn with: `stored` when it is a plain file name
// found in the program's fonts folder, else when found among the system's
// fonts, else the default "mplus-1p-medium.ttf".
std::string ChooseOverlayFontFile(const std::string& stored,
                                  const std::function<bool(const std::string&)>& inProgramFonts,
                                  const std::function<bool(const std::string&)>& inSystemFonts);

// The font's code-point ranges for `text` (UTF-8): the printable Latin range
// "33-166" that the overlay starts with, then " c-c" for every other
// character of the text, each once. Keeping the base range means a digit that
// first appears when the clock moves on is in the texture already.
std::string FontCodePoints(const std::string& text);
