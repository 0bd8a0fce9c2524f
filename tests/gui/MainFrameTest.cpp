/*
 * Drives a separately started viewer from outside through X tools and compares full-screen
 * captures. The fixture copies the demo package beside the program, starts it, and waits for the
 * main window and one workspace. It then reads the frame's geometry with xdotool and takes the 3D
 * view to be the largest child window that xwininfo lists. The toolbar is the 40-pixel strip just
 * above that view, so every screenshot comparison and the Home icon search depend on the
 * rectangles found in SetUp. Keys and clicks go in as xdotool commands with fixed pauses between
 * them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <regex>
#include <sstream>
#include <string>

#include <wx/image.h>
#include <wx/init.h>

#include "ScreenCapture.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";
constexpr const char* kErrorCaption = "Tessarine";

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Strips only trailing newlines and spaces, so a window id read from command output can be pasted
// into later commands.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

wxImage LoadPng(const std::string& path) {
    // The static initializer sets wxWidgets up once, on the first load, so that wxImage can be
    // used from this test process.
    static wxInitializer wx;
    // Adds the PNG handler only if it is missing, so repeated loads do not register it twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot read " + path);
    return image;
}

// Share of pixels in `area` whose colour differs by more than a little.
double DifferingFraction(const wxImage& a, const wxImage& b, const Rect& area) {
    long differing = 0, total = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            // The difference is the sum of the three channel differences, from 0 to 765. A pixel
            // counts only above 24: channels off by 10, 10 and 5 give 25 and count, while 8 each
            // give 24 and do not, so slight noise is ignored.
            const int d = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                          std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
            if (d > 24) ++differing;
            ++total;
        }
    }
    // An empty area gives 0 instead of dividing by zero; both images must cover the whole area,
    // because no bounds are checked.
    return total ? double(differing) / double(total) : 0;
}

// The running viewer on the demo package, with the geometry of its frame
// and of the 3D view's own X window.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The package is copied into the program's directory before Start, so it lies beside the
        // program when it starts.
        fs::copy_file(std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts", viewer_.programDirectory() + "/Viewer.zts");
        viewer_.Start();
        ASSERT_TRUE(viewer_.WaitForWindow(kMainWindow));
        // Polls up to 100 times, 0.1 s apart, for a workspace to appear, because the window can
        // show before the workspace exists.
        for (int i = 0; i < 100 && viewer_.Workspaces().empty(); ++i) usleep(100000);
        ASSERT_EQ(viewer_.Workspaces().size(), 1u);
        // A fixed 6 s wait gives the open time to finish, so any error box is already showing when
        // it is looked for with a zero wait.
        sleep(6);
        ASSERT_FALSE(viewer_.WaitForWindow(kErrorCaption, 0)) << "the open reported an error";
        // The anchored pattern matches only the exact title; head keeps the first id if several
        // windows match.
        frameId_ = Trim(RunCommand("xdotool search --onlyvisible --name '^" + std::string(kMainWindow) + "$' | head -1"));
        ASSERT_FALSE(frameId_.empty());
        frame_ = Geometry(frameId_);
        view_ = FindView();
        ASSERT_GT(view_.width, 100) << "no view window below the frame";
        ASSERT_GT(view_.y, frame_.y) << "the view does not leave room for the menu and toolbar";
        // Assumes the toolbar is the 40-pixel strip directly above the view, across the frame's
        // width: a view at y 120 gives rows 80 to 119.
        toolbar_ = {frame_.x, view_.y - 40, frame_.width, 40};
        // Fails if the view sits less than 40 pixels below the frame's top, since the strip would
        // then start outside the frame.
        ASSERT_GE(toolbar_.y, frame_.y);
    }

    void TearDown() override {
        EXPECT_EQ(viewer_.Stop(), 0);
        EXPECT_TRUE(viewer_.Workspaces().empty());
    }

    // Parses the KEY=value lines of xdotool's shell output. Unknown keys are ignored, and a
    // missing key leaves 0.
    static Rect Geometry(const std::string& windowId) {
        std::istringstream lines(RunCommand("xdotool getwindowgeometry --shell " + windowId));
        Rect r;
        std::string line;
        while (std::getline(lines, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") r.x = value;
            if (key == "Y") r.y = value;
            if (key == "WIDTH") r.width = value;
            if (key == "HEIGHT") r.height = value;
        }
        return r;
    }

    // The largest X window below the frame: the view's native window, into
    // which the engine draws. xwininfo gives each child's size and its
    // position on the screen ("WxH+x+y  +X+Y").
    Rect FindView() const {
        std::istringstream lines(RunCommand("xwininfo -tree -id " + frameId_));
        // Group 1 is the child's width, group 2 its height, and groups 3 and 4 its absolute screen
        // position, which may be negative; the relative offset is skipped. Header lines have no
        // window id and do not match.
        const std::regex child(R"(^\s*0x[0-9a-f]+ .*\s(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)\s*$)");
        Rect best;
        std::string line;
        std::smatch m;
        while (std::getline(lines, line)) {
            if (!std::regex_match(line, m, child)) continue;
            const Rect r{std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[1]), std::stoi(m[2])};
            // Keeps the largest area, and ties keep the first found. With no match the result is
            // all zeros, which SetUp rejects through its width check.
            if (r.width * r.height > best.width * best.height) best = r;
        }
        return best;
    }

    // Each capture is written under its own name in the build directory and then read back; a
    // failed capture throws.
    wxImage Shot(const std::string& name) const {
        const std::string path = std::string(TESSARINE_BINARY_DIR) + "/gui-frame-" + name + ".png";
        if (!CaptureScreen(path)) throw std::runtime_error("screen capture failed");
        return LoadPng(path);
    }

    // --sync waits until the frame has focus, so the keys that follow go to it.
    void FocusFrame() const { RunCommand("xdotool windowfocus --sync " + frameId_ + " 2>/dev/null"); }

    // View › Shadow › the item `downs` places below "On".
    void ChooseShadowItem(int downs) const {
        FocusFrame();
        std::string keys = "alt+v Right";
        for (int i = 0; i < downs; ++i) keys += " Down";
        keys += " Return";
        // The 250 ms delay lets each menu open before the next key; the 1.5 s pause lets the view
        // redraw before a screenshot.
        RunCommand("xdotool key --delay 250 " + keys);
        usleep(1500000);
    }

    // The Home tool: the place in the toolbar that looks most like its icon.
    bool ClickHome(const wxImage& screen) const {
        wxImage icon = LoadPng(std::string(TESSARINE_VIEWER_DIR) + "/res/Home.png");
        // Samples the background 2 pixels inside the strip's corner, to flatten the icon's
        // transparency onto it.
        const int bgR = screen.GetRed(toolbar_.x + 2, toolbar_.y + 2), bgG = screen.GetGreen(toolbar_.x + 2, toolbar_.y + 2),
                  bgB = screen.GetBlue(toolbar_.x + 2, toolbar_.y + 2);
        const int w = icon.GetWidth(), h = icon.GetHeight();
        // Alpha blend onto the background: channel 200 at alpha 128 over 100 gives (25600 + 12700)
        // / 255 = 150.
        auto blend = [&](int c, int bg, int alpha) { return (c * alpha + bg * (255 - alpha)) / 255; };
        long bestScore = std::numeric_limits<long>::max();
        int bestX = -1, bestY = -1;
        // Slides the icon over every position that fits wholly in the strip, scoring the summed
        // colour difference; the lowest score wins.
        for (int y = toolbar_.y; y + h <= toolbar_.y + toolbar_.height; ++y) {
            for (int x = toolbar_.x; x + w <= toolbar_.x + toolbar_.width; ++x) {
                long score = 0;
                // Drops a candidate after any row that has brought its score up to the best so
                // far, since it can no longer win; this keeps the exhaustive search fast.
                for (int j = 0; j < h && score < bestScore; ++j) {
                    for (int i = 0; i < w; ++i) {
                        const int alpha = icon.HasAlpha() ? icon.GetAlpha(i, j) : 255;
                        score += std::abs(screen.GetRed(x + i, y + j) - blend(icon.GetRed(i, j), bgR, alpha)) +
                                 std::abs(screen.GetGreen(x + i, y + j) - blend(icon.GetGreen(i, j), bgG, alpha)) +
                                 std::abs(screen.GetBlue(x + i, y + j) - blend(icon.GetBlue(i, j), bgB, alpha));
                    }
                }
                if (score < bestScore) bestScore = score, bestX = x, bestY = y;
            }
        }
        // No position exists only when the icon is larger than the strip.
        if (bestX < 0) return false;
        // Clicks the centre of the best match, even when that match is poor.
        RunCommand("xdotool mousemove " + std::to_string(bestX + w / 2) + " " + std::to_string(bestY + h / 2) +
                   " click 1");
        return true;
    }

    ViewerProcess viewer_;
    std::string frameId_;
    Rect frame_, view_, toolbar_;
};
}  // namespace

// The toolbar's choice follows the Shadow menu: each item shows its own
// entry, and coming back to an item shows the same entry again.
TEST_F(MainFrameTest, TheShadowChoiceFollowsTheShadowMenu) {
    ChooseShadowItem(2);  // Off
    const wxImage off = Shot("shadow-off");
    ChooseShadowItem(3);  // Head Light
    const wxImage headLight = Shot("shadow-headlight");
    ChooseShadowItem(1);  // On When Stop
    const wxImage onWhenStop = Shot("shadow-onwhenstop");
    ChooseShadowItem(2);  // Off again
    const wxImage offAgain = Shot("shadow-off-again");

    // Different items must change more than 0.2% of the strip, and Off twice may differ by under
    // 0.05%. A 1000 x 40 strip needs over 80 changed pixels but tolerates only 20 of noise.
    EXPECT_GT(DifferingFraction(off, headLight, toolbar_), 0.002) << "Head Light did not change the choice";
    EXPECT_GT(DifferingFraction(headLight, onWhenStop, toolbar_), 0.002) << "On When Stop did not change the choice";
    EXPECT_GT(DifferingFraction(off, onWhenStop, toolbar_), 0.002);
    EXPECT_LT(DifferingFraction(off, offAgain, toolbar_), 0.0005) << "Off shows a different choice the second time";
}

// After the camera flew forward, Home puts it back where the scene started.
TEST_F(MainFrameTest, HomeRestoresTheStartingView) {
    const int cx = view_.x + view_.width / 2, cy = view_.y + view_.height / 2;
    // The click on the view's centre comes before the W key, which is meant for the view.
    RunCommand("xdotool mousemove " + std::to_string(cx) + " " + std::to_string(cy) + " click 1");
    usleep(1500000);
    const wxImage start = Shot("home-start");

    RunCommand("xdotool keydown w; sleep 2; xdotool keyup w");
    usleep(2000000);
    const wxImage moved = Shot("home-moved");
    // Asserts, rather than expects, that the camera moved, because otherwise Home would have
    // nothing to restore.
    ASSERT_GT(DifferingFraction(start, moved, view_), 0.05) << "holding W did not move the camera";

    // The icon is searched for in the moved screenshot, taken just before the click.
    ASSERT_TRUE(ClickHome(moved));
    usleep(2000000);
    const wxImage home = Shot("home-back");
    // Under 1% of the view may differ from the start, which leaves room for rendering noise.
    EXPECT_LT(DifferingFraction(start, home, view_), 0.01) << "Home did not restore the starting view";
}

// Help › About... shows the About box over the running view; closing it
// leaves a program that still ends cleanly.
TEST_F(MainFrameTest, AboutOpensAndClosesOverTheRunningView) {
    FocusFrame();
    RunCommand("xdotool key --delay 250 alt+h Down Return");
    ASSERT_TRUE(viewer_.WaitForWindow("About...", 20)) << "no About box";
    // Finds the box by its exact title, focuses it and sends Escape in one xdotool chain.
    RunCommand("xdotool search --sync --onlyvisible --name '^About...$' windowfocus --sync key Escape");
    // Polls up to 50 times, 0.1 s apart, for the box to go away before the final check.
    for (int i = 0; i < 50 && viewer_.WaitForWindow("About...", 0); ++i) usleep(100000);
    EXPECT_FALSE(viewer_.WaitForWindow("About...", 0)) << "the About box did not close";
}
