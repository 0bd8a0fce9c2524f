// Which of the render system's anti-aliasing values stands for the stored
// preference: the view's render window and the preferences dialog choose alike.
#pragma once

#include <string>
#include <vector>

// Index among `values` for the stored preference: the equal value, else the
// second-to-last entry (the first when there are fewer than two). -1 for an
// empty list.
int AntialiasingSelection(const std::vector<std::string>& values, const std::string& stored);
