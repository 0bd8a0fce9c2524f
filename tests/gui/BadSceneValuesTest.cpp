// A package whose main.cfg holds values the program cannot use: an unknown
// weather type, a sky box that does not exist, a latitude beyond the pole or
// not a number, a time scale of a billion. The program opens it, runs, puts
// its fall-backs in place and says in its log what it replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "TempDirectory.h"
#include "ViewerProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kMainWindow = "Tessarine Viewer";

// The demo package with main.cfg's keys replaced ("Key=value" each).
std::string EditedDemo(const TempDirectory& folder, const std::string& name, const std::vector<std::string>& values) {
    const std::string unpacked = folder / name;
    std::string sed;
    for (const std::string& value : values) {
        const std::string key = value.substr(0, value.find('='));
        sed += " -e 's/^" + key + "=.*/" + value + "/'";
    }
    RunCommand("mkdir -p '" + unpacked + "' && cd '" + unpacked + "' && unzip -q -o '" +
               std::string(TESSARINE_VIEWER_DIR) + "/Viewer.zts' && sed -i" + sed + " main.cfg && zip -q -r '" +
               unpacked + ".zts' .");
    return unpacked + ".zts";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the viewer on `package` (with the sky's module) for a few seconds;
// returns its log, or a text starting with "!" when it did not run cleanly.
std::string RunOn(const std::string& package) {
    ViewerProcess viewer;
    fs::copy_file(package, viewer.programDirectory() + "/Viewer.zts");
    fs::copy_file(std::string(TESSARINE_VIEWER_DIR) + "/libWelkinOpenGL.so",
                  viewer.programDirectory() + "/libWelkinOpenGL.so");
    viewer.Start();
    if (!viewer.WaitForWindow(kMainWindow)) return "!no main window";
    sleep(6);
    if (!viewer.Running()) return "!the viewer stopped by itself";
    if (viewer.Stop() != 0) return "!the viewer did not stop cleanly";
    return ReadText(viewer.logFile());
}
}  // namespace

TEST(BadSceneValues, TheProgramRunsWithItsFallBacksAndLogsWhatItReplaced) {
    TempDirectory folder;
    const std::string simulated = RunOn(EditedDemo(
        folder, "weather", {"BackgroundSimulationType=Hurricane", "ObserverLatitude=95", "TimeScale=1e9"}));
    ASSERT_NE(simulated.rfind('!', 0), 0u) << simulated;
    EXPECT_NE(simulated.find("unknown weather type \"Hurricane\" replaced by \"Fine1\""), std::string::npos);
    EXPECT_NE(simulated.find("main.cfg: observer latitude 95 replaced by"), std::string::npos);
    EXPECT_NE(simulated.find("main.cfg: time scale 1e+09 replaced by 7200"), std::string::npos);

    const std::string textured = RunOn(EditedDemo(
        folder, "skybox", {"BackgroundSimulation=0", "BackgroundTexture=NoSuchSky", "ObserverLatitude=nan"}));
    ASSERT_NE(textured.rfind('!', 0), 0u) << textured;
    EXPECT_NE(textured.find("sky box \"NoSuchSky\" not found; \"Default\" is shown"), std::string::npos);
    EXPECT_NE(textured.find("main.cfg: /Settings/ObserverLatitude \"nan\" is no number; replaced by"),
              std::string::npos);
}
