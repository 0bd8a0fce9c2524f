// Packing throughput, in triangles per second, against the bare baseline of
// only reading the same model files with the importer (same set-up and
// post-processing), measured in the same run: for the demo scene and for
// the whole installed furniture set (every model of every library, one
// model per catalogue entry). The ratio shows what meshes, materials,
// textures and archives add on top of reading the models.
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "FurnitureCatalogue.h"
#include "ModelImporter.h"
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
            ConfigureImporter(importer);
            const aiScene* scene = importer.ReadFile(file, ImportPostProcessFlags());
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

// Every model of the installed furniture libraries in one description, in
// centimetres as the catalogues are, with models that cannot be read left out.
struct FurnitureFixture {
    std::string directory;
    PackDescription description;
    std::vector<std::string> modelFiles;  // the unpacked model of each packed entry
    std::size_t triangles = 0;
    std::size_t models = 0;

    FurnitureFixture() {
        Shared();  // the toolkit and the headless engine
        directory = TemporaryDirectory() + "/tessarine-pack-bench-furniture";
        std::filesystem::create_directories(directory);
        nlohmann::json models = nlohmann::json::object();
        nlohmann::json entities = nlohmann::json::array();
        const std::string libraries = "/usr/share/sweethome3d/furniture";
        std::vector<std::pair<std::string, std::string>> entries;  // library, model entry
        if (std::filesystem::exists(libraries))
            for (const auto& file : std::filesystem::directory_iterator(libraries)) {
                if (file.path().extension() != ".sh3f") continue;
                const FurnitureCatalogue catalogue = FurnitureCatalogue::Load(file.path().string());
                for (const auto& [id, entry] : catalogue.entries) {
                    // Zero-padded: the description's models come in the order of their names.
                    char name[16];
                    std::snprintf(name, sizeof name, "M%05zu", models.size());
                    models[name] = {{"library", file.path().string()}, {"catalogueId", id}};
                    entities.push_back({{"model", name}});
                    entries.emplace_back(file.path().filename().string(), entry.model);
                }
            }
        const nlohmann::json root = {{"models", models}, {"objectSets", {{{"entities", entities}}}}};
        description = PackDescription::Parse(root.dump(), directory);
        PackOptions options;
        options.extractDirectory = directory + "/libraries";
        options.skipBrokenModels = true;
        const PackReport report = PackScene(description, directory + "/furniture.zts", options);
        triangles = report.triangles;
        for (std::size_t i = 0; i < report.models.size() && i < entries.size(); ++i) {
            if (report.models[i].leftOut) continue;
            modelFiles.push_back(options.extractDirectory + "/" + entries[i].first + "/" + entries[i].second);
            ++this->models;
        }
    }
    ~FurnitureFixture() { RemoveDirectoryTree(directory); }
};

FurnitureFixture& Furniture() {
    static FurnitureFixture fixture;
    return fixture;
}

void BM_FurnitureImportOnly(benchmark::State& state) {
    FurnitureFixture& f = Furniture();
    for (auto _ : state) {
        for (const std::string& file : f.modelFiles) {
            Assimp::Importer importer;
            ConfigureImporter(importer);
            const aiScene* scene = importer.ReadFile(file, ImportPostProcessFlags());
            benchmark::DoNotOptimize(scene);
        }
    }
    state.counters["models"] = static_cast<double>(f.models);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(f.triangles), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FurniturePack(benchmark::State& state) {
    FurnitureFixture& f = Furniture();
    PackOptions options;
    options.extractDirectory = f.directory + "/libraries";
    options.skipBrokenModels = true;
    for (auto _ : state) benchmark::DoNotOptimize(PackScene(f.description, f.directory + "/furniture.zts", options));
    state.counters["models"] = static_cast<double>(f.models);
    state.counters["triangles"] = static_cast<double>(f.triangles);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(f.triangles), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_ImportModelsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PackDemo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FurnitureImportOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FurniturePack)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
