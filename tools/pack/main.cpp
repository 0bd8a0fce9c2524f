// tessarine-pack DESCRIPTION.json OUTPUT.zts [options]
#include <sys/resource.h>
#include <unistd.h>
#include <wx/init.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "MemoryBudget.h"
#include "OgreMeshWriter.h"
#include "PackError.h"
#include "ModelReading.h"
#include "Packer.h"
#include "ScratchCleanup.h"

namespace {

// Both --help and rejected command lines print this to stderr.
void Usage() {
    std::cerr << "usage: tessarine-pack DESCRIPTION.json OUTPUT.zts [options]\n"
                 "  --version N         write scene.dat and presets.dat in format version N (1000..2004)\n"
                 "  --extract-dir DIR   unpack furniture library files into DIR (default: a temporary folder)\n"
                 "  --skip-broken       leave out models that cannot be read instead of failing\n"
                 "  --credits FILE      write the credits of the catalogue models used to FILE\n"
                 "  --plant-table FILE  write the plant table of the season textures (Plants_Mng.csv) to FILE\n"
                 "  --memory-limit MB   memory the packer may hold (default: three quarters of the machine's);\n"
                 "                      models that need more fail with a clear error instead of exhausting\n"
                 "                      the machine; 0 lifts the limit\n"
                 "  --chunk-triangles N cut models of more triangles into chunks of at most N (1000..1000000;\n"
                 "                      default 65536), each culled by itself; 0 keeps every model one mesh\n"
                 "  --reader-timeout S  stop reading a model after S seconds (default 600; 0: no limit)\n"
                 "  --in-process        read models inside the packer (for a debugger); by default each model is\n"
                 "                      read in a child process, so that a reader that crashes costs one model\n"
                 "  --verbose           print progress and a summary\n";
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, and Clang reports the sanitizer through __has_feature; a
// compiler with neither counts as unsanitised.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Model files can declare absurd element counts (a few bytes claiming
// billions of vertices); the importer then allocates without bound. The
// memory limit counts what is allocated (the program's operator new), so
// such a file, or a model too large for the machine, fails cleanly while
// memory is left. A cap on the address space, well above the limit, stays
// as a backstop for allocations that bypass the count. The address
// sanitizer reserves terabytes of shadow memory, so it runs without either.
void LimitMemory(unsigned long megabytes) {
    // 0 sets neither the allocation count nor the address cap.
    if (kAddressSanitizer || megabytes == 0) return;
    const std::size_t bytes = static_cast<std::size_t>(megabytes) << 20;
    MemoryBudget::SetLimit(bytes);
    rlimit limit{};
    // The cap is four times the budget plus 2 GiB, so a 1024 MB limit gives 4 GiB + 2 GiB = 6 GiB.
    // The soft and hard limits are set alike.
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes) * 4 + (rlim_t(2) << 30);
    rlimit current{};
    // An unlimited or higher hard limit is replaced. The setrlimit result is not checked, so a
    // refused cap leaves only the allocation count.
    if (getrlimit(RLIMIT_AS, &current) == 0 && current.rlim_max != RLIM_INFINITY && current.rlim_max < limit.rlim_max)
        return;  // already stricter
    setrlimit(RLIMIT_AS, &limit);
}

// The progress line on a terminal: models done, triangles kept, and the
// time left estimated from the models done so far.
class ProgressLine {
public:
    ProgressLine() : start_(std::chrono::steady_clock::now()) {}

    void Show(const PackProgress& p) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // Every remaining model is assumed to take the average so far: 10 of 30 done in 50 s
        // leaves 20 × 5 s = 100 s. With none done there is nothing to average, so 0.
        const double left = p.modelsDone ? elapsed / p.modelsDone * (p.modelsTotal - p.modelsDone) : 0;
        // \r and \033[K return to the line's start and clear it, so each call overwrites the last.
        // The temporary string lives until the end of this statement, which keeps its c_str valid
        // for fprintf.
        std::fprintf(stderr, "\r\033[Ktessarine-pack: %zu/%zu models, %zu triangles, %s", p.modelsDone, p.modelsTotal,
                     p.triangles, p.modelsDone < p.modelsTotal ? ("about " + Duration(left) + " left").c_str() : "done");
        std::fflush(stderr);
        // This flag lets End print its newline only after a line was drawn.
        shown_ = true;
    }
    void End() {
        // A second End in a row prints nothing, so warnings, errors and the summary can each call
        // it.
        if (shown_) std::fputs("\n", stderr);
        shown_ = false;
    }

private:
    static std::string Duration(double seconds) {
        char text[32];
        // Under a minute prints whole seconds; longer times print minutes and two-digit seconds,
        // so 100 s is "1 min 40 s".
        if (seconds < 60) std::snprintf(text, sizeof text, "%.0f s", seconds);
        else std::snprintf(text, sizeof text, "%.0f min %02.0f s", std::floor(seconds / 60), std::fmod(seconds, 60));
        return text;
    }

    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

void PrintSummary(const PackReport& report) {
    // The name column is at least as wide as "model" and at most 40; the precision in the row
    // formats cuts longer names.
    std::size_t width = 5;
    for (const ModelSummary& m : report.models) width = std::max(width, m.name.size());
    width = std::min<std::size_t>(width, 40);
    std::fprintf(stderr, "%-*s %10s %10s %10s %10s %8s\n", static_cast<int>(width), "model", "read", "kept",
                 "degenerate", "two-vertex", "textures");
    std::fprintf(stderr, "%-*s %10s %10s %10s %10s %8s\n", static_cast<int>(width), "", "triangles", "triangles",
                 "removed", "faces out", "missing");
    for (const ModelSummary& m : report.models) {
        const ImportStatistics& s = m.statistics;
        // A left-out model shows no statistics, only the marker under "read".
        if (m.leftOut) {
            std::fprintf(stderr, "%-*.*s %10s\n", static_cast<int>(width), static_cast<int>(width), m.name.c_str(),
                         "left out");
            continue;
        }
        std::fprintf(stderr, "%-*.*s %10zu %10zu %10zu %10zu %8zu\n", static_cast<int>(width), static_cast<int>(width),
                     m.name.c_str(), s.trianglesRead, s.trianglesKept, s.degenerateRemoved, s.twoVertexFaces,
                     s.texturesMissing);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string description, output, credits, plantTable;
    PackOptions options;
    bool verbose = false;
    // MemoryBudget gives the default in bytes, shifted down to megabytes to match the option.
    unsigned long memoryLimit = static_cast<unsigned long>(MemoryBudget::DefaultLimit() >> 20);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and skips it; a missing value exits with
        // status 2 at once.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "tessarine-pack: " << arg << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--version") {
            const std::string v = value();
            char* end = nullptr;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            // *end catches trailing text, and an empty value parses as 0, which fails the range
            // check.
            if (*end || n < 1000 || n > 2004) {
                std::cerr << "tessarine-pack: --version must be a number from 1000 to 2004\n";
                return 2;
            }
            options.version = static_cast<std::uint32_t>(n);
        } else if (arg == "--extract-dir") {
            options.extractDirectory = value();
        } else if (arg == "--skip-broken") {
            options.skipBrokenModels = true;
        } else if (arg == "--credits") {
            credits = value();
        } else if (arg == "--plant-table") {
            plantTable = value();
        } else if (arg == "--memory-limit") {
            const std::string v = value();
            char* end = nullptr;
            memoryLimit = std::strtoul(v.c_str(), &end, 10);
            // An empty value must be refused explicitly here, because it parses as 0 and would
            // lift the limit. The top is 2^30 MB.
            if (*end || v.empty() || memoryLimit > (1ul << 30)) {
                std::cerr << "tessarine-pack: --memory-limit must be a number of megabytes (0 lifts the limit)\n";
                return 2;
            }
        } else if (arg == "--chunk-triangles") {
            const std::string v = value();
            char* end = nullptr;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            // 0 is allowed as its own case; any other value must be within 1000..1000000.
            if (*end || v.empty() || (n != 0 && (n < 1000 || n > 1000000))) {
                std::cerr << "tessarine-pack: --chunk-triangles must be 0 or a number from 1000 to 1000000\n";
                return 2;
            }
            options.chunkTriangles = n;
        } else if (arg == "--reader-timeout") {
            const std::string v = value();
            // The "C" decimal point whatever the locale.
            double seconds = -1;
            const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // !(seconds >= 0) also refuses NaN, which from_chars parses and a plain seconds < 0
            // test would let through. end must reach the end of the value, so trailing text fails.
            if (v.empty() || error != std::errc() || end != v.data() + v.size() || !(seconds >= 0) || seconds > 1e6) {
                std::cerr << "tessarine-pack: --reader-timeout must be a number of seconds from 0 to 1000000\n";
                return 2;
            }
            options.readerTimeoutSeconds = seconds;
        } else if (arg == "--in-process") {
            options.isolateReaders = false;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            // Any other argument that starts with '-' is refused.
            std::cerr << "tessarine-pack: unknown option " << arg << "\n";
            Usage();
            return 2;
        } else if (description.empty()) {
            // The first two plain arguments are the description and the output; a third is a usage
            // error.
            description = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            Usage();
            return 2;
        }
    }
    if (description.empty() || output.empty()) {
        Usage();
        return 2;
    }
    // Verbose runs log each line with the program's prefix instead of showing progress.
    if (verbose) options.log = [](const std::string& line) { std::cerr << "tessarine-pack: " << line << "\n"; };
    // Progress and the summary table only for a person at a terminal; logs
    // and build output stay quiet.
    const bool terminal = isatty(STDERR_FILENO) && !verbose;
    ProgressLine progress;
    // The callback holds progress by reference, and progress lives until main returns.
    if (terminal) options.progress = [&progress](const PackProgress& p) { progress.Show(p); };
    // Warnings as they arise, so that a failed run still shows what went
    // wrong before it (verbose runs have them in their log lines).
    if (!verbose)
        options.warning = [&progress](const std::string& w) {
            // Any progress line is ended first, so the warning does not share its line.
            progress.End();
            std::cerr << "tessarine-pack: warning: " << w << "\n";
        };
    // The handlers go in before packing can register any scratch path.
    ScratchCleanup::InstallSignalHandlers();

    // The limit is set before the reading process is started and before the toolkit and the
    // engine.
    LimitMemory(memoryLimit);
    // The reading child is made while the packer is still small.
    if (options.isolateReaders) {
        try {
            // A failure here ends the run with status 1 before the toolkit starts.
            StartReadingProcess();
        } catch (const std::exception& e) {
            std::cerr << "tessarine-pack: error: " << e.what() << "\n";
            return 1;
        }
    }
    // The zip streams and the rest of packing use wxWidgets, so the toolkit must be up before the
    // try block.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        std::cerr << "tessarine-pack: cannot initialise the toolkit\n";
        return 1;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        // The engine object lives for the whole try block, covering the loading and packing below.
        HeadlessOgre engine;
        const PackDescription scene = PackDescription::Load(description);
        const PackReport report = PackScene(scene, output, options);
        // The progress line is ended before the summary so the table starts on its own line.
        progress.End();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (terminal || verbose) PrintSummary(report);
        if (!credits.empty()) {
            std::ofstream out(credits);
            for (const CreditLine& c : report.credits)
                out << c.item << " (" << c.model << ") by " << c.creator << ", from the " << c.library
                    << " library, " << c.license << "\n";
            // The stream's state after the last write tells whether any credit line failed.
            if (!out) throw PackError(credits + ": cannot be written");
        }
        if (!plantTable.empty()) {
            // Beside the target first, so that a failed write leaves the old table.
            const std::string temporary = plantTable + ".part";
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out << FormatPlantTable(report.plantRows);
                // flush reports a write error before the rename, and the file is closed at the end
                // of this block, before the rename.
                if (!out.flush()) throw PackError(plantTable + ": cannot be written");
            }
            if (std::rename(temporary.c_str(), plantTable.c_str()) != 0) {
                // A failed rename removes the temporary file and leaves any old table in place.
                std::remove(temporary.c_str());
                throw PackError(plantTable + ": cannot be written");
            }
        }
        // Peak memory is the MemoryBudget count in bytes, shifted down to megabytes.
        if (verbose)
            std::fprintf(stderr,
                         "tessarine-pack: %s: %zu meshes, %zu triangles, %zu edge segments, %zu materials, "
                         "%zu textures, %llu bytes, %.2f s, %zu MB peak, %zu warnings\n",
                         output.c_str(), report.meshes, report.triangles, report.lineSegments, report.materials,
                         report.textures, static_cast<unsigned long long>(report.packageBytes), seconds,
                         MemoryBudget::PeakAllocatedBytes() >> 20, report.warnings.size());
        if (verbose)
            for (std::size_t i = 0; i < report.setTriangles.size(); ++i)
                std::fprintf(stderr, "tessarine-pack: object set %zu draws %zu triangles\n", i, report.setTriangles[i]);
    } catch (const std::exception& e) {
        // Any progress line is ended so the error starts on its own line, and every exception from
        // packing exits with status 1.
        progress.End();
        std::cerr << "tessarine-pack: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
