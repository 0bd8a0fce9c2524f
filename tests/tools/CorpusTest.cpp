// The packer on the model collection of the importer library: each file
// given to the real packer program in a description of its own. A file
// packs, or is refused with a message that names it; nothing crashes or
// hangs. CI runs a table of representative files; the whole collection
// (every file the importer claims to read) runs with
// scripts/pack-corpus.sh, which enables the disabled test below.
#include <assimp/Importer.hpp>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDirectory.h"

namespace {

// Root of the installed model collection. The trailing slash matters because paths are joined by
// plain concatenation, as in kModels + c.file.
const std::string kModels = "/usr/share/assimp/models/";

// Crashed is the default outcome. Only a matching pair of exit code and package presence moves a
// result to Packs or Refused.
enum class Outcome { Packs, Refused, Crashed };

// exitCode stays -1 when the shell did not exit normally. Any exit other than 0 or 1 also leaves
// the outcome at Crashed.
struct Result {
    Outcome outcome = Outcome::Crashed;
    int exitCode = -1;
    std::string errors;
    // Wall-clock seconds for the whole command, including the shell and the timeout wrapper.
    double seconds = 0;
};

// Wraps text in single quotes for the shell and turns each embedded quote into '\'' (close the
// quote, add an escaped quote, reopen). For example, a'b becomes 'a'\''b'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Escapes only double quotes and backslashes, so a Windows-style C:\x becomes "C:\\x". Other
// characters, control characters included, are copied unchanged.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// One model, nothing else: the minimal description a new user writes.
Result PackOne(const std::string& model, const std::string& options = "") {
    // Each call writes into its own temporary directory, so descriptions, packages and error files
    // of different models never mix.
    TempDirectory dir;
    // The description declares one model called Model and one entity that uses it. The temporary
    // stream is flushed and closed at the end of the full expression, before the packer runs.
    std::ofstream(dir / "scene.json") << R"({"models": {"Model": {"file": )" << JsonString(model)
                                      << R"(}}, "objectSets": [{"entities": [{"model": "Model"}]}]})";
    // timeout sends SIGKILL after 300 seconds, so a hang ends as a crash outcome instead of
    // stalling the test. stderr goes to errors.txt and stdout is discarded. options is inserted
    // unquoted, so it may carry several flags.
    const std::string command = "timeout -s KILL 300 " + std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " +
                                Quote(dir / "scene.json") + " " + Quote(dir / "out.zts") +
                                " --memory-limit 2048 " + options + " 2> " + Quote(dir / "errors.txt") + " > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    Result result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(dir / "errors.txt");
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    // When the shell itself was killed by a signal, WIFEXITED is false and exitCode keeps -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // The package counts as written only if out.zts can be opened.
    const bool packageWritten = std::ifstream(dir / "out.zts").good();
    // Packs needs exit 0 and a package; Refused needs exit 1 and no package. Mixed cases, such as
    // exit 0 without out.zts or exit 1 that left a package behind, stay Crashed.
    if (result.exitCode == 0 && packageWritten) result.outcome = Outcome::Packs;
    else if (result.exitCode == 1 && !packageWritten) result.outcome = Outcome::Refused;
    return result;
}

// Matches only an all-lowercase or all-uppercase ".ifc" suffix, so ".Ifc" is not a building path.
// The size check keeps a bare ".ifc" from counting.
bool IsBuildingPath(const std::string& path) {
    return path.size() > 4 && (path.compare(path.size() - 4, 4, ".ifc") == 0 || path.compare(path.size() - 4, 4, ".IFC") == 0);
}

// Crashed is printed in capitals so that it stands out in the per-file lines of the full run.
const char* Name(Outcome o) { return o == Outcome::Packs ? "packs" : o == Outcome::Refused ? "refused" : "CRASHED"; }

struct Case {
    const char* file;
    Outcome expected;
    // With the default empty message, find returns 0 and the check below always passes.
    const char* message = "";  // a text the warnings or the error must hold
};

// Chosen for variety: every common format, textured and embedded textures,
// mirrored and pivoted nodes, files with null nodes, small models the old
// degenerate search emptied, and deliberately broken files.
const Case kCases[] = {
    {"3DS/cube_with_diffuse_texture.3DS", Outcome::Packs},
    {"3MF/box.3mf", Outcome::Packs},
    {"AC/SphereWithLight.ac", Outcome::Packs},
    {"AC/SphereWithLightUvScaling4X.ac", Outcome::Packs},
    {"AMF/test_with_mat.amf", Outcome::Packs},
    {"ASE/ThreeCubesGreen.ASE", Outcome::Packs},
    {"B3D/WusonBlitz.b3d", Outcome::Packs},
    {"BLEND/box.blend", Outcome::Packs},
    {"BLEND/BlenderDefault_250_Compressed.blend", Outcome::Packs},  // a compressed stream, yet a model
    {"COB/molecule.cob", Outcome::Packs},
    {"Collada/COLLADA.dae", Outcome::Packs},
    {"Collada/duck.dae", Outcome::Packs},
    {"DXF/PinkEggFromLW.dxf", Outcome::Packs},
    {"FBX/box_orphant_embedded_texture.fbx", Outcome::Packs},
    {"FBX/cubes_with_mirroring_and_pivot.fbx", Outcome::Packs},
    {"FBX/maxPbrMaterial_metalRough.fbx", Outcome::Packs, "albedo.png"},
    {"FBX/spider.fbx", Outcome::Packs},
    {"IFC/AC14-FZK-Haus.ifc", Outcome::Packs},
    {"IRRMesh/spider.irrmesh", Outcome::Refused, "cannot be read"},
    {"LWO/LWO2/uvtest.lwo", Outcome::Packs},
    {"MD2/faerie.md2", Outcome::Packs},
    {"MS3D/jeep1.ms3d", Outcome::Packs},
    {"NFF/NFF/spheres.nff", Outcome::Packs},
    {"OBJ/spider.obj", Outcome::Packs},
    {"OBJ/testline.obj", Outcome::Refused, "no triangles"},
    {"OBJ/testpoints.obj", Outcome::Refused},
    {"OFF/Cube.off", Outcome::Packs},
    {"Ogre/TheThing/Mesh.mesh.xml", Outcome::Packs},
    {"PLY/cube.ply", Outcome::Packs},
    {"RAW/WithColor.raw", Outcome::Packs},
    {"RAW/WithTexture.raw", Outcome::Packs},
    {"SIB/heffalump.sib", Outcome::Packs},
    {"SMD/triangle.smd", Outcome::Packs},
    {"STL/Spider_ascii.stl", Outcome::Packs},
    {"X/test.x", Outcome::Packs},
    {"X3D/ComputerKeyboard.x3d", Outcome::Packs},
    {"glTF2/BoxTextured-glTF-Binary/BoxTextured.glb", Outcome::Packs},
    {"glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf", Outcome::Packs},
    {"glTF2/IndexOutOfRange/IndexOutOfRange.gltf", Outcome::Packs},
    {"glTF2/RecursiveNodes/RecursiveNodes.gltf", Outcome::Refused},
    {"invalid/empty.obj", Outcome::Refused, "empty"},
    {"invalid/malformed.obj", Outcome::Refused},
};

// A missing collection skips the whole test, but a single listed file missing from an installed
// collection is a failure.
TEST(Corpus, RepresentativeFilesPackOrAreRefusedNamingThemselves) {
    if (!std::filesystem::exists(kModels)) GTEST_SKIP() << "model collection not installed";
    for (const Case& c : kCases) {
        const std::string path = kModels + c.file;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << c.file << " is missing from the collection";
            continue;
        }
        SCOPED_TRACE(c.file);
        const Result r = PackOne(path);
        // Outcomes are compared as names so a mismatch reads as words, and the failure shows the
        // exit code and everything the packer wrote to stderr.
        EXPECT_EQ(Name(c.expected), std::string(Name(r.outcome))) << "exit " << r.exitCode << "\n" << r.errors;
        // A refusal must name the model by the same full path that was written into the
        // description.
        if (r.outcome == Outcome::Refused) {
            EXPECT_NE(std::string::npos, r.errors.find(path)) << r.errors;
        }
        EXPECT_NE(std::string::npos, r.errors.find(c.message)) << r.errors;
    }
}

// The whole collection, outside CI (414 files, 2 to 4 minutes on two cores): run by
// scripts/pack-corpus.sh. Prints one line per file and a summary.
TEST(Corpus, DISABLED_EveryFileTheImporterReads) {
    // The importer is only asked which extensions it supports. No file is read through it here.
    Assimp::Importer importer;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kModels)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        const std::string extension = entry.path().extension().string();
        // The extension includes its leading dot. Files without an extension are skipped.
        if (!extension.empty() && importer.IsExtensionSupported(extension)) files.push_back(path);
    }
    // Sorting makes the printed lines and the report follow the same order on every run, whatever
    // order the directory walk yields.
    std::sort(files.begin(), files.end());
    std::size_t packed = 0, warned = 0, refused = 0;
    const std::string reportPath = std::string(TESSARINE_BINARY_DIR) + "/pack-corpus.tsv";
    std::ofstream report(reportPath);
    report << "file\toutcome\tseconds\twarnings\tfirst line\n";
    for (const std::string& path : files) {
        const Result r = PackOne(path);
        std::size_t warnings = 0;
        // Counts every occurrence of "warning:" anywhere in stderr. The search resumes one
        // character past each hit.
        for (std::size_t at = r.errors.find("warning:"); at != std::string::npos; at = r.errors.find("warning:", at + 1))
            ++warnings;
        // Without a newline, find returns npos and substr keeps the whole text. Empty stderr gives
        // an empty first line.
        const std::string firstLine = r.errors.substr(0, r.errors.find('\n'));
        report << path << '\t' << Name(r.outcome) << '\t' << r.seconds << '\t' << warnings << '\t' << firstLine << '\n';
        std::printf("%-8s %6.2f s %3zu warnings  %s\n", Name(r.outcome), r.seconds, warnings, path.c_str());
        // Flushing after each file lets progress show while a long run is still going.
        std::fflush(stdout);
        // Across the whole collection, only a crash fails. A refusal is accepted as long as it
        // names its file.
        EXPECT_NE(Outcome::Crashed, r.outcome) << path << " (exit " << r.exitCode << ")\n" << r.errors;
        if (r.outcome == Outcome::Refused) {
            ++refused;
            EXPECT_NE(std::string::npos, r.errors.find(path)) << r.errors;
        } else if (r.outcome == Outcome::Packs) {
            ++packed;
            // Adding the bool counts each packed file with one or more warnings exactly once.
            warned += warnings > 0;
        }
    }
    std::printf("%zu files: %zu packed (%zu with warnings), %zu refused; table in %s\n", files.size(), packed, warned,
                refused, reportPath.c_str());

    // Building files apart: which reader read each, the elements kept.
    std::vector<std::string> buildings;
    // Building files are gathered from the collection and from the fixtures in the source tree,
    // then packed a second time with their own report section.
    for (const std::string& path : files)
        if (IsBuildingPath(path)) buildings.push_back(path);
    // The fixture directory is walked without recursion.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TESSARINE_SOURCE_DIR) + "/tests/tools/fixtures/ifc4"))
        if (IsBuildingPath(entry.path().string())) buildings.push_back(entry.path().string());
    std::sort(buildings.begin(), buildings.end());
    report << "\nbuilding file\toutcome\tseconds\treader\telements\tfirst warning or error\n";
    std::printf("\nBuilding files (IFC):\n");
    for (const std::string& path : buildings) {
        // --verbose makes the packer report which reader it used and how many elements it kept,
        // and the lines below parse exactly that.
        const Result r = PackOne(path, "--verbose");
        // The reader is found by its fixed phrase in stderr. It is "-" when neither phrase
        // appears.
        const std::string reader = r.errors.find("read with the building reader") != std::string::npos ? "building reader"
                                   : r.errors.find("read with the general importer") != std::string::npos ? "general importer"
                                                                                                          : "-";
        std::string elements = "-";
        const std::size_t at = r.errors.find(" elements)");
        // Takes the text between the last '(' before " elements)" and that marker, so "(1234
        // elements)" gives 1234.
        if (at != std::string::npos) elements = r.errors.substr(r.errors.rfind('(', at) + 1, at - r.errors.rfind('(', at) - 1);
        std::string first;
        // Warnings are tried before errors and first is set only while empty, so a file with both
        // reports its first warning.
        for (const char* key : {"warning: ", "error: "}) {
            const std::size_t w = r.errors.find(key);
            if (w != std::string::npos && first.empty()) first = r.errors.substr(w, r.errors.find('\n', w) - w);
        }
        report << path << '\t' << Name(r.outcome) << '\t' << r.seconds << '\t' << reader << '\t' << elements << '\t'
               << first << '\n';
        std::printf("%-8s %6.2f s  %-16s %5s elements  %s\n", Name(r.outcome), r.seconds, reader.c_str(), elements.c_str(),
                    path.c_str());
        // As in the main run, only a crash fails; any other outcome is just recorded in the table.
        EXPECT_NE(Outcome::Crashed, r.outcome) << path << "\n" << r.errors;
    }
}

}  // namespace
