// Reads a model file of any format the importer library knows into a
// PackMesh: node transforms applied, submeshes merged per material, broken
// primitives removed. Every problem names the file.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"
#include "MeshOperations.h"

namespace Assimp {
class Importer;
}

struct ImportOptions {
    Matrix4f transform = IdentityMatrix();  // applied after the file's own node transforms
    std::size_t maxVertices = 8'000'000;    // larger models are refused before conversion
    bool twoSided = false;
    bool keepSpaces = false;  // building files: keep the room volumes
};

// What became of a model's faces and textures, for the packer's summary.
struct ImportStatistics {
    std::size_t trianglesRead = 0;        // triangles the file gave after triangulation
    std::size_t trianglesKept = 0;
    std::size_t degenerateRemoved = 0;    // zero area or a repeated corner, judged at the model's size
    std::size_t brokenRemoved = 0;        // corners that name no vertex
    std::size_t twoVertexFaces = 0;       // left out: a face needs three corners
    std::size_t texturesMissing = 0;
};

// The importer set-up and post-processing every model is read with (the
// benchmark's baseline reads with the same).
void ConfigureImporter(Assimp::Importer& importer);
unsigned ImportPostProcessFlags();

// Warnings go to `warnings`, each naming the file. Throws PackError when the
// file cannot be read or holds no usable geometry.
PackMesh ImportModel(const std::string& path, const std::string& meshName, const ImportOptions& options,
                     std::vector<std::string>& warnings);
PackMesh ImportModel(const std::string& path, const std::string& meshName, const ImportOptions& options,
                     std::vector<std::string>& warnings, ImportStatistics& statistics);

// A file whose first bytes show another kind of file than a model (a
// picture, a document, a program, an archive of another kind) is named
// here, e.g. "a JPEG image"; "" when nothing speaks against it being a
// model. Compressed streams (gzip, zip) are left alone: some model formats
// are stored compressed.
std::string RecogniseNonModelFile(const std::string& path);

// Finds a texture named by a model: as given, relative to the model's
// folder (every folder and the file name matched ignoring case, as the
// authoring machine's file system did), then by its bare file name there,
// again ignoring case. Names with stray white space or Windows separators
// are cleaned first. Returns "" when nothing is found.
std::string ResolveTexturePath(const std::string& modelDirectory, const std::string& name);
