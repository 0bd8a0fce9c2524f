/*
 * Checks how LocatePreferences derives the config folder, the current file path and the legacy
 * dot-file path from the XDG value, home and application name. It also checks that
 * AdoptLegacyPreferences copies the dot-file into the new place only while the new file is
 * missing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "PreferencesLocation.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only an absolute XDG value is used. Unset, empty or relative values all fall back to
// home/.config, while the legacy path is always home plus a dot and the application name.
TEST(PreferencesLocation, TheXdgConfigFolderHoldsTheFile) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* current;
        const char* legacy;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/Tessarine Viewer/Tessarine Viewer.conf", "/home/u/.Tessarine Viewer"},
        {nullptr, "/home/u", "/home/u/.config/Tessarine Viewer/Tessarine Viewer.conf", "/home/u/.Tessarine Viewer"},
        {"", "/home/u", "/home/u/.config/Tessarine Viewer/Tessarine Viewer.conf", "/home/u/.Tessarine Viewer"},
        {"relative/cfg", "/home/u", "/home/u/.config/Tessarine Viewer/Tessarine Viewer.conf",
         "/home/u/.Tessarine Viewer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        const PreferencesFiles files = LocatePreferences(c.xdg, c.home, "Tessarine Viewer");
        EXPECT_EQ(files.current, c.current);
        EXPECT_EQ(files.legacy, c.legacy);
        // folder must be exactly the parent of current, since adoption creates that folder before
        // the file can be written into it.
        EXPECT_EQ(fs::path(files.current).parent_path().string(), files.folder);
    }
}

// An old dot-file is taken over once: copied when the new file is missing,
// never again once the new file exists, and left where it was.
TEST(PreferencesLocation, AnOldDotFileIsTakenOverOnce) {
    // The pid keeps parallel runs apart, and remove_all clears anything left by an earlier run.
    const fs::path home = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const PreferencesFiles files = LocatePreferences(nullptr, home.c_str(), "Tessarine Viewer");

    // Even with nothing to copy, the call creates the config folder; it returns false and writes
    // no file.
    EXPECT_FALSE(AdoptLegacyPreferences(files)) << "nothing to take over";
    EXPECT_TRUE(fs::is_directory(files.folder));
    EXPECT_FALSE(fs::exists(files.current));

    std::ofstream(files.legacy) << "[MainFrame]\nWidth=777\n";
    EXPECT_TRUE(AdoptLegacyPreferences(files));
    EXPECT_EQ(ReadAll(files.current), "[MainFrame]\nWidth=777\n");
    EXPECT_TRUE(fs::exists(files.legacy));

    std::ofstream(files.current) << "[MainFrame]\nWidth=888\n";
    // Once current exists, adoption returns false and leaves the file's content alone, even though
    // the legacy file is still there.
    EXPECT_FALSE(AdoptLegacyPreferences(files));
    EXPECT_EQ(ReadAll(files.current), "[MainFrame]\nWidth=888\n");
    fs::remove_all(home);
}

}  // namespace
