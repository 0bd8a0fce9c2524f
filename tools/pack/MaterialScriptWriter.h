// Material scripts for the scene archive. Each material gets one technique
// per material scheme the viewer renders with; the fixed-function scheme
// "fixed" is written now, and techniques for further schemes (the shadow
// map ones) are added here as separate technique writers.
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
    void AddFixedTechnique(const PackMaterial& material, const std::string& textureName);

    std::string script_;
};
