// The packer as the build and its users run it: exit codes, options and the
// messages on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ArchiveUnpacker.h"
#include "CommandRun.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"

namespace {

using PackerRun = CommandRun;

// Runs the built packer through the shell. Its standard error lands in the test folder's
// stderr.txt, which each run overwrites.
PackerRun Pack(const TempDirectory& dir, const std::string& arguments) {
    return RunCommand(std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " + arguments, dir / "stderr.txt");
}

// A one-triangle OBJ and a description with one model in one object set: the input most of these
// tests pack.
void WriteModel(const TempDirectory& dir) {
    std::ofstream(dir / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::ofstream(dir / "scene.json")
        << R"({"models": {"Tri": {"file": "tri.obj"}}, "objectSets": [{"entities": [{"model": "Tri"}]}]})";
}

TEST(CommandLine, WritesTheRequestedVersionAndReportsWithVerbose) {
    TempDirectory dir;
    WriteModel(dir);
    // The --version value must reach the scene records, and --verbose must put the report on
    // standard error.
    const PackerRun run = Pack(dir, (dir / "scene.json") + " " + (dir / "out.zts") + " --version 2002 --verbose");
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("1 triangles")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("no \"HeadLight\"")) << run.errors;
    UnpackArchive(dir / "out.zts", dir / "ws");
    const SceneRecords scene = ReadSceneRecords(dir / "ws");
    EXPECT_EQ(2002u, scene.version);
    ASSERT_EQ(1u, scene.objectSets.size());
    EXPECT_EQ(2u, scene.objectSets[0].lights.size());  // the default sun and head light
}

TEST(CommandLine, WrongUseExitsWithTwoAndFailuresWithOne) {
    TempDirectory dir;
    WriteModel(dir);
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 2 is for arguments the packer cannot use (too few, an unknown option, a missing or
    // out-of-range version). Exit code 1 is for failures while packing (missing or malformed
    // description, output folder that does not exist). Each message is matched as a substring.
    const Case cases[] = {
        {"", 2, "usage"},
        {(dir / "scene.json"), 2, "usage"},
        {(dir / "scene.json") + " " + (dir / "a.zts") + " --version 999", 2, "--version"},
        {(dir / "scene.json") + " " + (dir / "a.zts") + " --version", 2, "needs a value"},
        {(dir / "scene.json") + " " + (dir / "a.zts") + " --frobnicate", 2, "unknown option"},
        {(dir / "missing.json") + " " + (dir / "a.zts"), 1, "missing.json"},
        {(dir / "tri.obj") + " " + (dir / "a.zts"), 1, "not valid JSON"},
        {(dir / "scene.json") + " " + (dir / "no/such/folder/a.zts"), 1, "a.zts"},
    };
    for (const Case& c : cases) {
        const PackerRun run = Pack(dir, c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find(c.message)) << c.arguments << "\n" << run.errors;
    }
    // Every case names a.zts, so no failure, usage or otherwise, may leave that file behind.
    EXPECT_FALSE(std::ifstream(dir / "a.zts").good());
}

// Interrupted or crashed while it reads a large model, the packer leaves no
// scratch folder in the temporary folder and no half-written package.
TEST(CommandLine, ASignalLeavesNoScratchFolderBehind) {
    const std::string house = "/usr/share/assimp/models/IFC/AC14-FZK-Haus.ifc";
    if (!std::ifstream(house).good()) GTEST_SKIP() << "model collection not installed";
    // SIGSEGV is included so cleanup must also happen on a crash signal, not only on requests to
    // stop.
    for (const int signal : {SIGTERM, SIGINT, SIGSEGV}) {
        SCOPED_TRACE(strsignal(signal));
        TempDirectory dir;
        const std::string tmp = dir / "tmp";
        std::filesystem::create_directories(tmp);
        std::ofstream(dir / "scene.json") << R"({"models": {"House": {"file": ")" << house
                                          << R"("}}, "objectSets": [{"entities": [{"model": "House"}]}]})";
        const std::string program = std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack";
        const std::string description = dir / "scene.json", output = dir / "out.zts";
        // Fork and exec are used instead of the shell so that pid is the packer itself and kill
        // reaches it directly. The child's TMPDIR points the scratch folder into tmp.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TMPDIR", tmp.c_str(), 1);
            freopen("/dev/null", "w", stderr);
            execl(program.c_str(), program.c_str(), description.c_str(), output.c_str(), static_cast<char*>(nullptr));
            // Reached only if exec fails; _exit keeps the child from running exit handlers
            // inherited from the test process.
            _exit(127);
        }
        // Wait for the scratch folder, then signal while the model is read.
        bool started = false;
        // Polls every 10 ms, up to 400 times (about 4 seconds), for anything to appear in tmp.
        for (int i = 0; i < 400 && !started; ++i) {
            usleep(10000);
            started = !std::filesystem::is_empty(tmp);
        }
        EXPECT_TRUE(started) << "the packer made no scratch folder";
        // A further 100 ms, so the signal lands while the model is being read and not just after
        // the folder appears.
        usleep(100000);
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // The packer must end by the signal it received, not by a normal exit after cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the signal's usual ending was not kept";
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(tmp)) left.push_back(entry.path().string());
        // The message, and so left.front(), is evaluated only when the expectation fails, that is,
        // only when left is not empty.
        EXPECT_TRUE(left.empty()) << left.front();
        // Any name containing out.zts counts, so a partly written file under a derived name also
        // fails.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(std::string::npos, entry.path().string().find("out.zts")) << entry.path();
    }
}

// Progress and the summary table are for a terminal; output into a file
// holds warnings only, and with nothing left to pack the exit code says so.
TEST(CommandLine, QuietWhenNotATerminalAndNoSuccessWithNothingPacked) {
    TempDirectory dir;
    WriteModel(dir);
    // Standard error goes to a file here, so there must be no carriage-return progress lines and
    // no summary line containing "models,".
    PackerRun run = Pack(dir, (dir / "scene.json") + " " + (dir / "out.zts"));
    EXPECT_EQ(0, run.exitCode) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find('\r')) << run.errors;
    EXPECT_EQ(std::string::npos, run.errors.find("models,")) << run.errors;

    std::ofstream(dir / "empty.obj").flush();
    std::ofstream(dir / "broken.json")
        << R"({"models": {"Empty": {"file": "empty.obj"}}, "objectSets": [{"entities": [{"model": "Empty"}]}]})";
    // The zero-byte model is the only one. With --skip-broken it is dropped, so the run must name
    // it, report nothing left to pack, exit with 1 and write no package.
    run = Pack(dir, (dir / "broken.json") + " " + (dir / "empty.zts") + " --skip-broken");
    EXPECT_EQ(1, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("empty.obj")) << run.errors;
    EXPECT_NE(std::string::npos, run.errors.find("nothing left to pack")) << run.errors;
    EXPECT_FALSE(std::ifstream(dir / "empty.zts").good());
}

// A reader that crashes costs its model, never the run: the general
// importer crashes on this IFC4 beam. The packer names the file and the
// signal and fails; with --skip-broken it packs the rest; the building
// reader reads the beam. No scratch folder is left either way.
TEST(CommandLine, AReaderThatCrashesCostsOneModelNeverTheRun) {
    TempDirectory dir;
    WriteModel(dir);
    const std::string beam = std::string(TESSARINE_SOURCE_DIR) + "/tests/tools/fixtures/ifc4/beam-extruded-solid.ifc";
    // Rewrites scene.json so the Beam model is read by the named reader, next to the triangle
    // model. Each call replaces the previous description.
    auto describe = [&](const std::string& reader) {
        std::ofstream(dir / "scene.json") << R"({"unit": "metre", "models": {"Beam": {"file": ")" << beam
                                          << R"(", "reader": ")" << reader << R"("}, "Tri": {"file": "tri.obj"}},
            "objectSets": [{"entities": [{"model": "Beam"}, {"model": "Tri"}]}]})";
    };
    const std::string tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    // This goes through the shell, so env sets TMPDIR for the packer alone. All three runs share
    // tmp.
    auto run = [&](const std::string& options) {
        return RunCommand("env TMPDIR=" + tmp + " " + std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " +
                              (dir / "scene.json") + " " + (dir / "out.zts") + " " + options,
                          dir / "stderr.txt");
    };
    describe("importer");
    const std::string crashed = beam + ": the reader crashed (signal " + std::to_string(SIGSEGV) + ")";
    PackerRun result = run("");
    EXPECT_EQ(1, result.exitCode) << result.errors;
    EXPECT_NE(std::string::npos, result.errors.find(crashed)) << result.errors;
    // Without --skip-broken, one crashed reader fails the whole run and no package is written.
    EXPECT_FALSE(std::ifstream(dir / "out.zts").good());

    result = run("--skip-broken --verbose");
    EXPECT_EQ(0, result.exitCode) << result.errors;
    EXPECT_NE(std::string::npos, result.errors.find(crashed + " (model 'Beam' left out)")) << result.errors;
    UnpackArchive(dir / "out.zts", dir / "ws");
    const SceneRecords scene = ReadSceneRecords(dir / "ws");
    ASSERT_EQ(1u, scene.objectSets.size());
    ASSERT_EQ(1u, scene.objectSets[0].entities.size());
    EXPECT_EQ("Tri", scene.objectSets[0].entities[0].meshName);

    describe("automatic");
    result = run("");
    EXPECT_EQ(0, result.exitCode) << result.errors;
    // With a reader that copes and no --verbose, nothing at all goes to standard error.
    EXPECT_EQ("", result.errors);
    // tmp is checked only here, but a folder left by either earlier run would still be present, so
    // this check covers all three runs.
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "a scratch folder was left behind";
}

}  // namespace

