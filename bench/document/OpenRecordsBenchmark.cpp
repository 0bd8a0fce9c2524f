// Opening the record files of a large package: our unpack + read against
// Info-ZIP's `unzip -q` of the same archive into a fresh folder, measured in
// one run and reported as a ratio (goal: at most 1.3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include <wx/init.h>

#include "ArchiveUnpacker.h"
#include "DataStreamFormat.h"
#include "NameMapFile.h"
#include "SceneRecordsFile.h"

namespace fs = std::filesystem;

namespace {

// The placements are split evenly over two object sets by i % 2, giving 50,000 each.
constexpr int kPlacements = 100000;

struct Fixture {
    fs::path root;
    fs::path archive;
    int counter = 0;

    Fixture() {
        // The process id keeps concurrent runs from sharing a folder; the destructor removes the
        // whole tree.
        root = fs::temp_directory_path() / ("tessarine-bench-" + std::to_string(getpid()));
        fs::create_directories(root / "source");
        SceneRecords records;
        records.objectSets.resize(2);
        NameMap names;
        for (int i = 0; i < kPlacements; ++i) {
            EntityPlacement p;
            // A grid of 317 columns, with rows advancing every 317 placements, on 7 height levels;
            // mesh names repeat every 2,500 placements.
            p.position = {float(i % 317) * 120.5f, float(i % 7) * 300.f, float(i / 317) * 95.25f};
            p.scale = {1, 1, 1};
            p.orientation = {0.7071068f, 0, 0.7071068f, 0};
            p.meshName = "Mesh_" + std::to_string(i % 2500);
            p.collidable = i % 3 != 0;
            p.castShadows = i % 5 != 0;
            records.objectSets[i % 2].entities.push_back(std::move(p));
            // Only the first 5,000 placements add a name map entry.
            if (i < 5000) names["GUID-" + std::to_string(i)] = "Material " + std::to_string(i);
        }
        WriteWholeFile((root / "source/scene.dat").string(), EncodeSceneRecords(records, kCurrentSceneVersion));
        WriteWholeFile((root / "source/name_map.dat").string(), EncodeNameMap(names));
        archive = root / "package.zts";
        // Zipping from inside the source folder stores both files at the archive's top level. A
        // failed zip throws out of the constructor before any benchmark runs.
        const std::string zip = "cd '" + (root / "source").string() + "' && zip -q -r '" + archive.string() + "' .";
        if (std::system(zip.c_str()) != 0) throw std::runtime_error("zip failed (is Info-ZIP installed?)");
    }
    ~Fixture() {
        std::error_code error;
        // The error_code overload keeps a failed cleanup from throwing in the destructor.
        fs::remove_all(root, error);
    }
    // The counter makes every call return a new empty folder (out0, out1, ...), so each run
    // unpacks into fresh space, as unzip -d does.
    fs::path FreshFolder() {
        const fs::path folder = root / ("out" + std::to_string(counter++));
        fs::create_directories(folder);
        return folder;
    }
};

// Set by main before the benchmarks run; the benchmark bodies dereference it without checking.
Fixture* gFixture = nullptr;

void BM_UnpackAndRead(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = gFixture->FreshFolder();
        // Only unpacking and reading the two files are timed; folder creation and removal are not.
        state.ResumeTiming();
        UnpackArchive(gFixture->archive.string(), folder.string());
        SceneRecords records = ReadSceneRecords(folder.string());
        NameMap names;
        ReadNameMap(folder.string(), names);
        benchmark::DoNotOptimize(records.objectSets.data());
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}

void BM_UnzipBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = gFixture->FreshFolder();
        const std::string command = "unzip -q '" + gFixture->archive.string() + "' -d '" + folder.string() + "'";
        state.ResumeTiming();
        // The timing includes the shell that std::system starts.
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}

// MinTime(2.0) adds the /min_time:2.000 suffix that main uses to look up each benchmark's time.
BENCHMARK(BM_UnpackAndRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UnzipBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean time of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    wxInitializer wx;
    Fixture fixture;
    gFixture = &fixture;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a name that never reported, which the check below treats as no
    // result.
    const double ours = reporter.seconds["BM_UnpackAndRead/min_time:2.000"];
    const double baseline = reporter.seconds["BM_UnzipBaseline/min_time:2.000"];
    std::cout << "package: " << kPlacements << " placements, " << fs::file_size(fixture.archive) / 1024 << " KiB\n";
    if (ours > 0 && baseline > 0)
        std::cout << "unpack + read / unzip -q = " << ours / baseline << " (goal <= 1.3)\n";
    return 0;
}
