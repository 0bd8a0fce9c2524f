/*
 * Splits the name at each '/' and rejects it if any component is "." or "..", or if a component
 * other than the last is empty.
 */
#include "ArchiveEntryPath.h"

bool IsSafeArchiveEntryPath(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." drive paths
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string component = name.substr(start, end - start);
        if (component == "." || component == "..") return false;
        // An empty last component is accepted, so "a/b/" passes while "a//b" fails.
        if (component.empty() && end != name.size()) return false;  // "a//b"
        start = end + 1;
    }
    return true;
}
