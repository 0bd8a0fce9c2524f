// Where the real program keeps its windows over restarts, on a bare X server
// and under a window manager (openbox) that adds decorations: the frame's
// rectangle and the tool panels' places come back unchanged, and the
// preferences file lives in the XDG configuration folder of a fresh HOME.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <set>
#include <string>

#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kPreferences = "/.config/Tessarine Viewer/Tessarine Viewer.conf";

// Runs openbox on the test's display for as long as it lives.
class WindowManager {
public:
    WindowManager() {
        if (RunCommand("command -v openbox").empty()) return;
        pid_ = fork();
        if (pid_ == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            if (RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos)
                return;
            usleep(100000);
        }
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        // The root window's manager properties stay behind; the next test
        // starts without a manager anyway.
    }
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// The "[group]" / "key=value" lines of the preferences file as "/group/key".
std::map<std::string, std::string> ReadPreferences(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            group = "/" + line.substr(1, line.size() - 2) + "/";
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            values[group + line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return values;
}

std::map<std::string, std::string> Placement(const std::map<std::string, std::string>& all) {
    std::map<std::string, std::string> placement;
    for (const auto& [key, value] : all)
        if (key.rfind("/MainFrame/", 0) == 0 || key.rfind("/Panels/", 0) == 0) placement[key] = value;
    return placement;
}

std::string Describe(const std::map<std::string, std::string>& values) {
    std::ostringstream text;
    for (const auto& [key, value] : values) text << key << "=" << value << "\n";
    return text.str();
}

// Starts the program on the demo, lets it open, runs `whileOpen` (a shell
// command line) and closes the program as a session end would; the program
// writes its preferences on the way out. Returns what the command printed.
std::string RunOnce(ViewerProcess& viewer, const std::string& whileOpen = {}) {
    viewer.Start();
    EXPECT_TRUE(viewer.WaitForWindow(kMainWindow));
    for (int i = 0; i < 100 && viewer.Workspaces().empty(); ++i) usleep(100000);
    sleep(8);  // the open and the collision tree, on a loaded machine
    std::string printed;
    if (!whileOpen.empty()) printed = RunCommand(whileOpen);
    EXPECT_EQ(viewer.Stop(), 0);
    return printed;
}

// The titles of the managed windows from the bottom of the stack to the top.
const std::string kStackingOrder =
    "for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do xdotool getwindowname $id; done";

void RoundTrip(bool underWindowManager) {
    std::optional<WindowManager> manager;
    if (underWindowManager) {
        manager.emplace();
        if (!manager->running()) GTEST_SKIP() << "openbox is not installed";
    }
    ViewerProcess viewer;
    fs::copy_file(std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts", viewer.programDirectory() + "/Viewer.zts");
    const std::string current = viewer.homeDirectory() + kPreferences;
    // An earlier version's file in the home folder is taken over once.
    const std::string legacy = viewer.homeDirectory() + "/.Tessarine Viewer";
    std::ofstream(legacy) << "[RenderingSettings]\nFSAA=0\n";

    // First start: defaults, then the frame moved and sized by hand (with a
    // window manager also raised, as a click on it would).
    const std::string frame = std::string("xdotool search --onlyvisible --name '^") + kMainWindow + "$'";
    std::string command = frame + " windowsize --sync %1 760 560 windowmove --sync %1 100 80; sleep 2";
    if (underWindowManager) command += "; " + frame + " windowactivate --sync %1; sleep 1; " + kStackingOrder;
    const std::string stack = RunOnce(viewer, command);
    ASSERT_FALSE(::testing::Test::HasFailure());
    if (underWindowManager) {
        // The tool panels stay above their frame.
        const size_t frameAt = stack.find(std::string(kMainWindow) + "\n");
        ASSERT_NE(frameAt, std::string::npos) << stack;
        for (const char* panel : {"Background Settings\n", "Presets\n", "Light Settings\n"}) {
            const size_t at = stack.find(panel);
            ASSERT_NE(at, std::string::npos) << stack;
            EXPECT_GT(at, frameAt) << panel << " is below the frame:\n" << stack;
        }
    }
    ASSERT_TRUE(fs::exists(current)) << "no preferences under the XDG configuration folder";
    const auto first = ReadPreferences(current);
    EXPECT_EQ(first.count("/RenderingSettings/FSAA") ? first.at("/RenderingSettings/FSAA") : "", "0")
        << "the old file was not taken over";
    EXPECT_EQ(first.at("/MainFrame/Width"), "760");
    EXPECT_EQ(first.at("/MainFrame/Height"), "560");
    if (!underWindowManager) {
        // At first start the first panel opens at its default corner; the
        // others at theirs, or stacked below it where they would cover it
        // (the frame test checks the stacking itself). Each has a place of
        // its own on the screen.
        EXPECT_EQ(first.at("/Panels/BackgroundSettingsPanel/PosX"), "650");
        EXPECT_EQ(first.at("/Panels/BackgroundSettingsPanel/PosY"), "202");
        std::set<std::pair<long, long>> places;
        for (const char* panel : {"BackgroundSettingsPanel", "PresetsPanel", "LightPanel"}) {
            const long x = std::stol(first.at(std::string("/Panels/") + panel + "/PosX"));
            const long y = std::stol(first.at(std::string("/Panels/") + panel + "/PosY"));
            EXPECT_GE(x, 0) << panel;
            EXPECT_GE(y, 0) << panel;
            places.insert({x, y});
        }
        EXPECT_EQ(places.size(), 3u) << "two panels share a place";
    }
    std::printf("%s placement after the first run:\n%s", underWindowManager ? "openbox" : "bare X",
                Describe(Placement(first)).c_str());

    // Two more starts without touching anything: nothing moves or grows.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        RunOnce(viewer);
        EXPECT_EQ(Describe(Placement(ReadPreferences(current))), Describe(Placement(first)));
    }
    EXPECT_TRUE(fs::exists(legacy)) << "the old file is left where it was";
}

}  // namespace

TEST(Placement, TheFrameAndThePanelsComeBackWhereTheyWereOnABareServer) { RoundTrip(false); }

TEST(Placement, TheFrameAndThePanelsComeBackWhereTheyWereUnderAWindowManager) { RoundTrip(true); }
