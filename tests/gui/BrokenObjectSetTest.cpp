// A package whose second object set names a mesh its resource archive lacks:
// the preset of that set shows one message naming the mesh, the first set
// stays on screen, and the program still closes on SIGTERM with its
// workspace removed. The headless renderer ends with status 1 and the name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <wx/image.h>
#include <wx/init.h>

#include "PresetsFile.h"
#include "SceneRecordsFile.h"
#include "ScreenCapture.h"
#include "TempDirectory.h"
#include "ViewPreset.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kMessageBox = "Tessarine";

std::string Trim(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo with one mesh of the second set taken out of its resource
// archive: a mesh the first set does not use. Gives the package, the mesh's
// name and the number of a view preset of the second set.
struct BrokenPackage {
    std::string path;
    std::string mesh;
    int presetNumber = 0;
};

BrokenPackage MakeBrokenDemo(const TempDirectory& folder) {
    BrokenPackage broken;
    const std::string unpacked = folder / "broken";
    RunCommand("mkdir -p '" + unpacked + "' && cd '" + unpacked + "' && unzip -q -o '" +
               std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts'");
    const SceneRecords records = ReadSceneRecords(unpacked);
    if (records.objectSets.size() < 2) return broken;
    std::set<std::string> first;
    for (const EntityPlacement& p : records.objectSets[0].entities) first.insert(p.meshName);
    for (const EntityPlacement& p : records.objectSets[1].entities)
        if (!first.count(p.meshName)) {
            broken.mesh = p.meshName + ".mesh";
            break;
        }
    if (broken.mesh.empty()) return broken;
    const std::string entry = Trim(RunCommand("cd '" + unpacked + "' && unzip -Z1 scene.zip | grep -F '" + broken.mesh +
                                              "' | head -1"));
    if (entry.empty()) return {};
    RunCommand("cd '" + unpacked + "' && zip -q -d scene.zip '" + entry + "' && zip -q -r '" + unpacked + ".zts' .");
    const PresetList presets = ReadPresetsFile(unpacked, records.version);
    for (std::size_t i = 0; i < presets.size() && i < 9; ++i)
        if (const auto* view = dynamic_cast<const ViewPreset*>(presets[i].get()); view && view->objectSet == 1) {
            broken.presetNumber = static_cast<int>(i) + 1;
            break;
        }
    broken.path = unpacked + ".zts";
    return broken;
}

std::string WindowId(const std::string& title) {
    return Trim(RunCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1"));
}

int WindowCount(const std::string& title) {
    const std::string ids = RunCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    int count = 0;
    for (char c : ids) count += c == '\n';
    return count;
}

// Mean difference per channel between two screen captures, over the main
// window's view (the middle of the screen, clear of the panels' edges).
double MeanDifference(const std::string& a, const std::string& b) {
    static wxInitializer wx;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage first, second;
    if (!first.LoadFile(a, wxBITMAP_TYPE_PNG) || !second.LoadFile(b, wxBITMAP_TYPE_PNG)) return 255;
    if (first.GetSize() != second.GetSize()) return 255;
    const int w = first.GetWidth(), h = first.GetHeight();
    double sum = 0;
    long count = 0;
    for (int y = h / 4; y < 3 * h / 4; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) {
            sum += std::abs(first.GetRed(x, y) - second.GetRed(x, y)) +
                   std::abs(first.GetGreen(x, y) - second.GetGreen(x, y)) +
                   std::abs(first.GetBlue(x, y) - second.GetBlue(x, y));
            count += 3;
        }
    return count ? sum / double(count) : 255;
}
}  // namespace

TEST(BrokenObjectSet, ThePresetSaysWhichMeshIsMissingAndTheShownSetStays) {
    TempDirectory folder;
    const BrokenPackage broken = MakeBrokenDemo(folder);
    ASSERT_FALSE(broken.path.empty()) << "no mesh of the second set alone in the demo";
    ASSERT_GT(broken.presetNumber, 0) << "no view preset of the second set among the first nine";

    ViewerProcess viewer;
    fs::copy_file(broken.path, viewer.programDirectory() + "/Viewer.zts");
    viewer.Start();
    ASSERT_TRUE(viewer.WaitForWindow(kMainWindow));
    std::vector<std::string> workspaces;
    for (int i = 0; i < 100 && (workspaces = viewer.Workspaces()).empty(); ++i) usleep(100000);
    ASSERT_EQ(workspaces.size(), 1u);
    sleep(6);  // the open, its tree and the first frames
    ASSERT_TRUE(viewer.Running());
    const std::string frame = WindowId(kMainWindow);
    ASSERT_FALSE(frame.empty());
    // A click in the middle of the view gives it the keyboard.
    int x = 0, y = 0, width = 0, height = 0;
    std::istringstream geometry(RunCommand("xdotool getwindowgeometry --shell " + frame));
    for (std::string line; std::getline(geometry, line);) {
        const auto value = [&](const char* key) { return line.rfind(key, 0) == 0 ? std::atoi(line.c_str() + std::strlen(key)) : -1; };
        if (value("X=") >= 0) x = value("X=");
        if (value("Y=") >= 0) y = value("Y=");
        if (value("WIDTH=") >= 0) width = value("WIDTH=");
        if (value("HEIGHT=") >= 0) height = value("HEIGHT=");
    }
    ASSERT_GT(width, 0);
    // The scene clock runs between the two pictures: they are taken a few
    // seconds apart, and the view is compared on average. On a loaded machine
    // the open may still run when the key first comes (the key is then
    // ignored): it is pressed again until the preset plays.
    const std::string before = folder / "before.png", after = folder / "after.png";
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        RunCommand("xdotool mousemove " + std::to_string(x + width / 2) + " " + std::to_string(y + height / 2) +
                   " click 1");
        sleep(1);
        ASSERT_TRUE(CaptureScreen(before));
        RunCommand("xdotool key " + std::to_string(broken.presetNumber));
        shown = viewer.WaitForWindow(kMessageBox, 5);
    }
    ASSERT_TRUE(shown) << "no message about the missing mesh";
    sleep(1);
    EXPECT_EQ(WindowCount(kMessageBox), 1) << "one message, not one per step";
    RunCommand("xdotool windowactivate --sync " + WindowId(kMessageBox) + " 2>/dev/null; xdotool key Return");
    for (int i = 0; i < 50 && WindowCount(kMessageBox) > 0; ++i) usleep(100000);
    EXPECT_EQ(WindowCount(kMessageBox), 0) << "the message did not go";
    sleep(2);
    ASSERT_TRUE(CaptureScreen(after));
    const ScreenStats stats = AnalyseImage(after, 0, 0, 1280, 1024);
    EXPECT_GT(stats.nonBlackFraction, 0.5) << "the view is black";
    EXPECT_LT(MeanDifference(before, after), 6.0) << "the first set is no longer what the view shows";

    EXPECT_EQ(viewer.Stop(), 0) << "SIGTERM did not close the program";
    EXPECT_TRUE(viewer.Workspaces().empty()) << "the workspace was left behind";
    const std::string log = ReadText(viewer.logFile());
    EXPECT_NE(log.find(broken.mesh), std::string::npos) << "the log does not name the mesh";

    // The headless renderer on the same preset ends with status 1 and the name.
    const std::string errors = folder / "stderr.txt";
    const std::string command = "env -u DISPLAY timeout 120 " + std::string(TESSARINE_TOOLS_DIR) +
                                "/tessarine-render '" + broken.path + "' --preset " +
                                std::to_string(broken.presetNumber) + " --size 160x90 --out '" +
                                (folder / "out") + "' 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << ReadText(errors);
    EXPECT_NE(ReadText(errors).find(broken.mesh), std::string::npos) << ReadText(errors);
}
