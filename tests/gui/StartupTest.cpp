#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NameMapFile.h"
#include "PresetsFile.h"
#include "RawZipWriter.h"
#include "SceneLightFactory.h"
#include "SceneRecordsFile.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scene with its lights and no geometry; its resource archive holds a
// text file, or nothing at all.
void WriteRecordsOnlyPackage(const std::string& path, bool emptyResources = false) {
    SceneRecords records;
    records.objectSets.resize(1);
    AddDefaultLights(records.objectSets[0], 1000);
    const auto scene = EncodeSceneRecords(records, kCurrentSceneVersion);
    const auto names = EncodeNameMap({});
    RawZipWriter nested;
    if (!emptyResources) nested.AddFile("readme.txt", "no meshes in this scene");
    const auto resources = nested.Finish();
    RawZipWriter zip;
    zip.AddFile("scene.dat", std::string(scene.begin(), scene.end()));
    zip.AddFile("name_map.dat", std::string(names.begin(), names.end()));
    zip.AddFile("scene.zip", std::string(resources.begin(), resources.end()));
    const auto presets = EncodePresets({}, kCurrentSceneVersion);
    zip.AddFile("presets.dat", std::string(presets.begin(), presets.end()));
    zip.WriteTo(path);
}

constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kProductCaption = "Tessarine";  // caption of error boxes
}  // namespace

TEST(Startup, WithoutAPackageTheOpenFailsAndNoWorkspaceIsLeft) {
    ViewerProcess viewer;
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    ASSERT_TRUE(viewer.WaitForWindow("Message")) << "no failure message";
    EXPECT_TRUE(viewer.Workspaces().empty());
    EXPECT_EQ(viewer.Stop(), 0);
}

TEST(Startup, OpensThePackageInALockedWorkspaceAndRestartsTheLauncherOnExit) {
    ViewerProcess viewer;
    WriteRecordsOnlyPackage(viewer.programDirectory() + "/Viewer.zts");
    // Blanks and quotes in the launcher's path must not change the command.
    const std::string launcherDir = viewer.homeDirectory() + "/launch dir 'q\"";
    fs::create_directories(launcherDir);
    const std::string launcher = launcherDir + "/run me.sh";
    const std::string record = viewer.homeDirectory() + "/launcher-arguments.txt";
    std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << "'\n";
    chmod(launcher.c_str(), 0755);

    viewer.Start({"-l", launcher, "-q", "1"});
    // "-q 1" asks for the simple rendering mode, which the title names.
    ASSERT_TRUE(viewer.WaitForWindow(std::string(kMainWindow) + " / Simple Rendering Mode"));
    EXPECT_FALSE(viewer.WaitForWindow(kProductCaption, 1)) << "the open reported an error";
    std::vector<std::string> workspaces;
    for (int i = 0; i < 100 && (workspaces = viewer.Workspaces()).empty(); ++i) usleep(100000);
    ASSERT_EQ(workspaces.size(), 1u);
    for (int i = 0; i < 100 && !fs::exists(workspaces[0] + "/scene.dat"); ++i) usleep(100000);
    EXPECT_TRUE(fs::exists(workspaces[0] + "/lock.txt"));
    EXPECT_TRUE(fs::exists(workspaces[0] + "/scene.dat"));
    EXPECT_TRUE(fs::is_directory(workspaces[0] + "/overlays"));

    EXPECT_EQ(viewer.Stop(), 0);
    EXPECT_TRUE(viewer.Workspaces().empty());
    // The launcher runs on its own: wait for what it writes.
    for (int i = 0; i < 50 && Slurp(record).find('\n', 3) == std::string::npos; ++i) usleep(100000);
    EXPECT_EQ(Slurp(record), "-d\n" + viewer.executable() + "\n");
}

TEST(Startup, F7HeldExportsTheWorkspaceLogsCleansUpAndEnds) {
    ViewerProcess viewer;
    const std::string stale = viewer.tmpDirectory() + "/QXTmp_STALE";
    fs::create_directory(stale);
    std::ofstream(stale + "/Tessarine.log") << "an old log\n";
    // The save dialog opens in the program's working directory (its own
    // folder) with the default name: accepting it needs no typing, which a
    // loaded machine can garble.
    const std::string archive = viewer.programDirectory() + "/TessarineLog.zip";

    RunCommand("xdotool keydown F7");
    viewer.Start();
    const bool dialog = viewer.WaitForWindow("Export a log file.");
    RunCommand("xdotool keyup F7");
    ASSERT_TRUE(dialog);
    bool exported = false;
    for (int attempt = 0; attempt < 15 && !exported; ++attempt) {
        sleep(1);
        if ((exported = viewer.WaitForWindow("Message", 0))) break;
        RunCommand("xdotool search --onlyvisible --name '^Export a log file.$' windowfocus --sync key Return 2>/dev/null");
        exported = viewer.WaitForWindow("Message", 2);
    }
    ASSERT_TRUE(exported) << "no result message";
    RunCommand("xdotool search --onlyvisible --name '^Message$' windowfocus --sync key Return 2>/dev/null");
    EXPECT_NE(viewer.Wait(20), -1) << "the program did not end";
    EXPECT_FALSE(viewer.WaitForWindow(kMainWindow, 1));

    EXPECT_EQ(RunCommand("unzip -p '" + archive + "'"), "an old log\n");
    EXPECT_FALSE(fs::exists(stale));
}

// A scene of lights only may come with an empty resource archive: it opens
// as an empty scene, without an error.
TEST(Startup, APackageWithAnEmptyResourceArchiveOpens) {
    ViewerProcess viewer;
    WriteRecordsOnlyPackage(viewer.programDirectory() + "/Viewer.zts", true);
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    EXPECT_FALSE(viewer.WaitForWindow(kProductCaption, 5)) << "the open reported an error";
    EXPECT_FALSE(viewer.WaitForWindow("Message", 1)) << "the open failed";
    std::vector<std::string> workspaces;
    for (int i = 0; i < 100 && (workspaces = viewer.Workspaces()).empty(); ++i) usleep(100000);
    ASSERT_EQ(workspaces.size(), 1u);
    EXPECT_EQ(Slurp(viewer.logFile()).find("Corrupted"), std::string::npos);
    EXPECT_EQ(viewer.Stop(), 0);
    EXPECT_TRUE(viewer.Workspaces().empty());
}

// A close request while one of the toolkit's own boxes is open (here its
// warning about a message catalogue that is not one) ends the program
// cleanly: exit status 0, the workspace removed, no crash when the box's
// code would have gone on with the destroyed frame.
TEST(Startup, ACloseRequestWhileAToolkitBoxIsOpenEndsCleanly) {
    ViewerProcess viewer;
    WriteRecordsOnlyPackage(viewer.programDirectory() + "/Viewer.zts");
    const std::string locale = viewer.programDirectory() + "/locale";
    const fs::path built = fs::read_symlink(locale);
    fs::remove(locale);
    fs::copy(built, locale, fs::copy_options::recursive);
    fs::remove(locale + "/en/tessarine.mo");
    std::ofstream(locale + "/en/tessarine.mo") << "not a message catalogue\n";
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    ASSERT_TRUE(viewer.WaitForWindow("Tessarine Viewer Warning", 30)) << "the toolkit showed no box";
    std::vector<std::string> workspaces;
    for (int i = 0; i < 100 && (workspaces = viewer.Workspaces()).empty(); ++i) usleep(100000);
    ASSERT_EQ(workspaces.size(), 1u);
    EXPECT_EQ(viewer.Stop(), 0);
    EXPECT_TRUE(viewer.Workspaces().empty());
}
