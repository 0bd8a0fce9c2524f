// Packing throughput for the demo scene, in triangles per second, against
// the bare baseline of only reading the same model files with the importer
// (same post-processing). The ratio shows what meshes, materials, textures
// and archives add on top of reading the models.
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>

#include "OgreMeshWriter.h"
#include "Packer.h"
#include "WorkspaceFiles.h"

namespace {

const std::string kDemo = std::string(TESSARINE_SOURCE_DIR) + "/tools/pack/demo/demo.json";

struct Fixture {
    wxInitializer toolkit;
    HeadlessOgre engine;
    PackDescription description = PackDescription::Load(kDemo);
    std::string directory;
    std::vector<std::string> modelFiles;  // as unpacked by a first packing
    std::size_t triangles = 0;

    Fixture() {
        directory = TemporaryDirectory() + "/tessarine-pack-bench";
        mkdir(directory.c_str(), 0777);
        PackOptions options;
        options.extractDirectory = directory + "/libraries";
        triangles = PackScene(description, directory + "/demo.zts", options).triangles;
        for (const ModelDescription& m : description.models) {
            if (!m.billboards.empty()) continue;
            if (m.catalogueId.empty() && !m.file.InLibrary()) modelFiles.push_back(m.file.path);
        }
        // Library models: the catalogue names their entries; take them from the unpacked folder.
        std::vector<std::string> files;
        ListFilesRecursive(options.extractDirectory, files);
        for (const std::string& f : files)
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".obj") == 0) modelFiles.push_back(f);
    }
    ~Fixture() { RemoveDirectoryTree(directory); }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_ImportModelsOnly(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        for (const std::string& file : f.modelFiles) {
            Assimp::Importer importer;
            importer.SetPropertyBool(AI_CONFIG_PP_FD_REMOVE, true);
            importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT);
            const aiScene* scene = importer.ReadFile(
                file, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals |
                          aiProcess_FindDegenerates | aiProcess_SortByPType | aiProcess_FindInvalidData |
                          aiProcess_FlipUVs);
            benchmark::DoNotOptimize(scene);
        }
    }
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(f.triangles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PackDemo(benchmark::State& state) {
    Fixture& f = Shared();
    PackOptions options;
    options.extractDirectory = f.directory + "/libraries";
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const PackReport report = PackScene(f.description, f.directory + "/demo.zts", options);
        bytes = report.packageBytes;
    }
    state.counters["triangles"] = static_cast<double>(f.triangles);
    state.counters["package MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(f.triangles), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ImportModelsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PackDemo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
