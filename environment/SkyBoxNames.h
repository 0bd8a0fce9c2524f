// The sky boxes the background panel offers and the engine materials that
// show them.
#pragma once

#include <string>
#include <vector>

extern const char* const kDefaultSkyBoxName;      // "Default"
extern const char* const kDummySkyBoxMaterial;    // "Ostravan/SkyBox/Dummy", reserved for the simulated sky

// The material of the sky box named `name`: "Ostravan/SkyBox/" + name.
std::string SkyBoxMaterialName(const std::string& name);

// "Default" first, then the base name (no folder, no extension) of every file
// in `files`, in their order, leaving out "default" and "dummy" in any case.
std::vector<std::string> SkyBoxNames(const std::vector<std::string>& files);

// The file name without folder and last extension.
std::string FileBaseName(const std::string& path);
