// Reads a model file of any format the importer library knows into a
// PackMesh: node transforms applied, submeshes merged per material, broken
// primitives removed. Every problem names the file.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"
#include "MeshOperations.h"

struct ImportOptions {
    Matrix4f transform = IdentityMatrix();  // applied after the file's own node transforms
    std::size_t maxVertices = 8'000'000;    // larger models are refused before conversion
    bool twoSided = false;
};

// Warnings go to `warnings`, each naming the file. Throws PackError when the
// file cannot be read or holds no usable geometry.
PackMesh ImportModel(const std::string& path, const std::string& meshName, const ImportOptions& options,
                     std::vector<std::string>& warnings);

// Finds a texture named by a model: as given, relative to the model's
// folder, by its bare file name there, and finally ignoring case. Names
// with stray white space or Windows separators are cleaned first. Returns
// "" when nothing is found.
std::string ResolveTexturePath(const std::string& modelDirectory, const std::string& name);
