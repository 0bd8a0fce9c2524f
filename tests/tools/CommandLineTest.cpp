// The packer as the build and its users run it: exit codes, options and the
// messages on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ArchiveUnpacker.h"
#include "SceneRecordsFile.h"
#include "TempDirectory.h"

namespace {

struct PackerRun {
    int exitCode = -1;
    std::string errors;
};

PackerRun Pack(const TempDirectory& dir, const std::string& arguments) {
    const std::string command = std::string(TESSARINE_TOOLS_DIR) + "/tessarine-pack " + arguments + " 2> " +
                                (dir / "stderr.txt") + " > /dev/null";
    const int status = std::system(command.c_str());
    PackerRun run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(dir / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}

void WriteModel(const TempDirectory& dir) {
    std::ofstream(dir / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::ofstream(dir / "scene.json")
        << R"({"models": {"Tri": {"file": "tri.obj"}}, "objectSets": [{"entities": [{"model": "Tri"}]}]})";
}

TEST(CommandLine, WritesTheRequestedVersionAndReportsWithVerbose) {
    TempDirectory dir;
    WriteModel(dir);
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
    EXPECT_FALSE(std::ifstream(dir / "a.zts").good());
}

}  // namespace
