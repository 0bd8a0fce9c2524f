/*
 * Feeds ParseCommandLine argument vectors built by hand and checks the loader path and
 * simple-rendering flag it returns, including with a trailing input file and an unknown option. It
 * also checks that BuildLauncherArguments keeps paths holding spaces and quotes as whole
 * arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include <wx/init.h>

#include "CommandLine.h"
#include "LauncherRestart.h"

namespace {
// The program name comes first and a null pointer ends argv, but argc leaves the null out. argv's
// pointers are taken only after storage has stopped growing, since a reallocation could move short
// strings and leave the pointers dangling.
CommandLineOptions Parse(std::vector<wxString> arguments) {
    std::vector<wxChar*> argv;
    std::vector<std::wstring> storage;
    storage.emplace_back(L"tessarine-viewer");
    for (const wxString& a : arguments) storage.push_back(a.ToStdWstring());
    for (std::wstring& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(storage.size()), argv.data(), false);
}
}  // namespace

// Only the text "1" turns simple rendering on; "0" and "yes" both leave the flag at 0.
TEST(CommandLine, OptionsAndTheUnusedInputFile) {
    wxInitializer wx;
    const struct {
        std::vector<wxString> arguments;
        wxString loader;
        int simple;
    } cases[] = {
        {{}, "", 0},
        {{"-l", "/opt/launcher"}, "/opt/launcher", 0},
        {{"--loader=/a b/launch \"x\""}, "/a b/launch \"x\"", 0},
        {{"-q", "1"}, "", 1},
        {{"--quality=1", "scene.zts"}, "", 1},
        {{"-q", "0"}, "", 0},
        {{"-q", "yes"}, "", 0},
        {{"-q", "1", "-l", "L", "input.zts"}, "L", 1},
        // a mismatch keeps what could be parsed and start-up goes on
        {{"-q", "1", "--unknown"}, "", 1},
    };
    for (const auto& c : cases) {
        const CommandLineOptions options = Parse(c.arguments);
        EXPECT_EQ(options.loaderPath, c.loader);
        EXPECT_EQ(options.simpleRendering, c.simple);
    }
}

// Each path must come back as one entry with no quoting added, so a launcher or program path with
// spaces or a quote arrives intact.
TEST(LauncherRestart, PassesPathsAsSeparateArguments) {
    const wxArrayString arguments = BuildLauncherArguments("/x y/la\"uncher", "/prog dir/tessarine-viewer");
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], "/x y/la\"uncher");
    EXPECT_EQ(arguments[1], "-d");
    EXPECT_EQ(arguments[2], "/prog dir/tessarine-viewer");
}
