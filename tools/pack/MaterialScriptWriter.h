// Material scripts for the scene archive. Each material gets one technique
// per material scheme the viewer renders with: the fixed-function scheme
// "fixed", and the shadow-map schemes "shadowmap" and "shadowmap_sm2",
// whose techniques draw with the viewer's shadow receiver programs (unlit
// and blended materials take the fixed-function pass there too).
#pragma once

#include <string>

#include "MeshData.h"

class MaterialScriptWriter {
public:
    // Appends the script of one material. `textureName` is the texture's
    // name inside the archive, empty for an untextured material.
    void Add(const std::string& materialName, const PackMaterial& material, const std::string& textureName);

    const std::string& Script() const { return script_; }

private:
    void AddFixedTechnique(const PackMaterial& material, const std::string& textureName, const std::string& scheme);
    void AddReceiverTechnique(const PackMaterial& material, const std::string& textureName, const std::string& scheme);
    void AddColours(const PackMaterial& material);

    std::string script_;
};
