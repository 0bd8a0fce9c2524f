/*
 * Looks up the stored anti-aliasing value by exact string match. Without a match it falls back by
 * position: four values give index 2, and a single value gives 0.
 */
#include "AntialiasingChoice.h"

#include <algorithm>

int AntialiasingSelection(const std::vector<std::string>& values, const std::string& stored) {
    if (values.empty()) return -1;
    const auto found = std::find(values.begin(), values.end(), stored);
    if (found != values.end()) return static_cast<int>(found - values.begin());
    return values.size() < 2 ? 0 : static_cast<int>(values.size()) - 2;
}
