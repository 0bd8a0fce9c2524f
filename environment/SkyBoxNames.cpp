/*
 * Builds the list of sky box names that the background panel offers, and the engine material name
 * for each one. SkyBoxNames reduces every path with FileBaseName and compares it
 * case-insensitively through Lower. As a result, the fixed "Default" entry always comes first, and
 * no file can add a second default or the reserved dummy.
 */
#include "SkyBoxNames.h"

#include <algorithm>
#include <cctype>

const char* const kDefaultSkyBoxName = "Default";
const char* const kDummySkyBoxMaterial = "Ostravan/SkyBox/Dummy";

std::string SkyBoxMaterialName(const std::string& name) { return "Ostravan/SkyBox/" + name; }

std::string FileBaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // The "dot > 0" check keeps a leading-dot name whole, so ".hidden" stays ".hidden", while
    // "Sky.old.png" loses only its last extension and becomes "Sky.old".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

std::vector<std::string> SkyBoxNames(const std::vector<std::string>& files) {
    std::vector<std::string> names{kDefaultSkyBoxName};
    for (const std::string& file : files) {
        const std::string name = FileBaseName(file);
        const std::string lower = Lower(name);
        if (name.empty() || lower == "default" || lower == "dummy") continue;
        names.push_back(name);
    }
    return names;
}
