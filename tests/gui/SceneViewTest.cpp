/*
 * Runs the viewer as a separate process and judges it only from outside, by its windows,
 * workspaces, exit status, log file and screen pixels. Each test first puts a Viewer.zts into the
 * viewer's program directory and only then calls Start, because the tests send no open command and
 * still expect a workspace or an error box to appear. The demo test copies the built package and
 * polls screenshots until the view shows colour. The two failure tests build a one-set package
 * with WritePackage and hand the running viewer to ExpectCleanFailure, which must be called while
 * the error box is still pending.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NameMapFile.h"
#include "PresetsFile.h"
#include "RawZipWriter.h"
#include "SceneLightFactory.h"
#include "SceneRecordsFile.h"
#include "ScreenCapture.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kErrorCaption = "Tessarine";

// Reads the whole file as raw bytes. A path that cannot be opened yields an empty string, so a
// later find on it simply reports the line as missing.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns encoder output into the string form that AddFile takes, byte for byte.
std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A package of one set whose lights and resources the test chooses.
void WritePackage(const std::string& path, const ObjectSet& set, const RawZipWriter& resources) {
    SceneRecords records;
    records.objectSets.push_back(set);
    RawZipWriter zip;
    // The outer package holds four entries: the records with this one set at the current version,
    // an empty name map, the chosen resources as a nested archive named scene.zip, and empty
    // presets.
    zip.AddFile("scene.dat", AsString(EncodeSceneRecords(records, kCurrentSceneVersion)));
    zip.AddFile("name_map.dat", AsString(EncodeNameMap({})));
    zip.AddFile("scene.zip", AsString(resources.Finish()));
    zip.AddFile("presets.dat", AsString(EncodePresets({}, kCurrentSceneVersion)));
    zip.WriteTo(path);
}

// Confirms the error box, then checks that the frame is left empty and clean.
void ExpectCleanFailure(ViewerProcess& viewer, const std::string& logged) {
    // A fatal failure here returns only from this helper. The caller has nothing after it, so the
    // test still ends at that point.
    ASSERT_TRUE(viewer.WaitForWindow(kErrorCaption)) << "no error message";
    // Finds the visible window whose title is exactly the error caption, waits for focus and
    // presses Return to dismiss the box.
    RunCommand("xdotool search --sync --onlyvisible --name '^Tessarine$' windowfocus --sync key Return");
    // The frame closes the document once the box is gone.
    for (int i = 0; i < 100 && !viewer.Workspaces().empty(); ++i) usleep(100000);
    // Polls up to 100 times every 0.1 s, about 10 s in all, before requiring the workspace list to
    // be empty.
    EXPECT_TRUE(viewer.Workspaces().empty());
    // Any exit status other than 0 from the stopped viewer counts as a crash after the failed
    // open.
    EXPECT_EQ(viewer.Stop(), 0) << "the program did not survive the failed open";
    EXPECT_NE(Slurp(viewer.logFile()).find(logged), std::string::npos) << "missing log line: " << logged;
}
}  // namespace

TEST(SceneView, TheDemoBuildingIsRenderedContinuously) {
    ViewerProcess viewer;
    // The viewer opens whatever Viewer.zts is in its program directory, so the demo package is
    // copied there before Start.
    fs::copy_file(std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts", viewer.programDirectory() + "/Viewer.zts");
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    // Waits up to about 10 s for exactly one workspace to appear.
    for (int i = 0; i < 100 && viewer.Workspaces().empty(); ++i) usleep(100000);
    ASSERT_EQ(viewer.Workspaces().size(), 1u);
    // Kept in the build folder so a person can look at it. Opening takes a
    // few seconds on a loaded machine: look until the building shows.
    const std::string shot = std::string(TESSARINE_BINARY_DIR) + "/gui-demo-view.png";
    ScreenStats stats;
    // Up to 60 one-second attempts. The loop stops early once both thresholds are met; otherwise
    // stats keeps the last capture, so the expectations below report the final state.
    for (int attempt = 0; attempt < 60; ++attempt) {
        sleep(1);
        ASSERT_TRUE(CaptureScreen(shot));
        // The view fills the frame's client area below the menu bar.
        stats = AnalyseImage(shot, 0, 40, 880, 560);
        if (stats.nonBlackFraction > 0.25 && stats.distinctColours > 60) break;
    }
    // A timeout of 0 checks whether an error box exists right now, without waiting.
    EXPECT_FALSE(viewer.WaitForWindow(kErrorCaption, 0)) << "the open reported an error";
    EXPECT_GT(stats.nonBlackFraction, 0.25) << "the view is (nearly) black";
    EXPECT_GT(stats.distinctColours, 60) << "the view is (nearly) one colour";

    EXPECT_EQ(viewer.Stop(), 0);
    EXPECT_TRUE(viewer.Workspaces().empty());
    const std::string log = Slurp(viewer.logFile());
    EXPECT_NE(log.find("OGRE Initialising"), std::string::npos) << "the engine's own lines are missing";
    EXPECT_NE(log.find("OstravanProfile: ipprKDTreeBuildAlloc() -> "), std::string::npos);
}

TEST(SceneView, ASetWithoutHeadLightFailsThroughTheEngineExceptionPath) {
    ViewerProcess viewer;
    ObjectSet set;
    // Built from the default lights, whose last entry is removed next, so the open must fail while
    // the lights are set up.
    AddDefaultLights(set, 1000);
    set.lights.pop_back();  // drop "HeadLight"
    RawZipWriter resources;
    resources.AddFile("readme.txt", "no meshes");
    WritePackage(viewer.programDirectory() + "/Viewer.zts", set, resources);
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    // Both failure tests expect the same log fragment, so a mesh error and a missing light must
    // both surface through the frame's open path.
    ExpectCleanFailure(viewer, "MainFrame, 659, MainFrame::OpenFile() -> ");
}

TEST(SceneView, ACorruptMeshIsReportedWithoutACrash) {
    ViewerProcess viewer;
    ObjectSet set;
    AddDefaultLights(set, 1000);
    EntityPlacement broken;
    broken.meshName = "Broken";
    set.entities.push_back(broken);
    RawZipWriter resources;
    // A mesh header followed by 64 filler bytes gives a file that is recognised as a mesh but
    // cannot be parsed.
    resources.AddFile("Broken.mesh", std::string("[MeshSerializer_v1.100]") + std::string(64, '\x7f'));
    WritePackage(viewer.programDirectory() + "/Viewer.zts", set, resources);
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    ExpectCleanFailure(viewer, "MainFrame, 659, MainFrame::OpenFile() -> ");
}
