// The floor of the packing figures: a model file read by the importer
// library alone, with the packer's own importer set-up and post-processing,
// and nothing else. Run under /usr/bin/time for its processor time and peak
// memory (bench/render/building_figures.sh).
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <iostream>

#include "ModelImporter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_import_floor MODEL\n";
        return 2;
    }
    Assimp::Importer importer;
    ConfigureImporter(importer);
    const aiScene* scene = importer.ReadFile(argv[1], ImportPostProcessFlags());
    if (!scene) {
        std::cerr << argv[1] << ": " << importer.GetErrorString() << "\n";
        return 1;
    }
    std::size_t triangles = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) triangles += scene->mMeshes[m]->mNumFaces;
    std::cout << "import_floor_triangles=" << triangles << "\n";
    return 0;
}
