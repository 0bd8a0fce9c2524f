// tessarine-sun: hours of direct sun on a package's surfaces, from the
// viewer's own sun and the scene's own shadow casters, with no display.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/init.h>

#include "SunReport.h"
#include "SunRequest.h"
#include "SunTool.h"

namespace {
int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "tessarine-sun: %s\n", message.c_str());
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(SunCommandLine::Usage().c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // The scene settings are read with the toolkit's configuration files.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return Fail("the toolkit cannot start", 1);
    try {
        if (args[0] == "merge") {
            SunMergeRequest request;
            std::string error;
            if (!SunCommandLine::ParseMerge({args.begin() + 1, args.end()}, request, error))
                return Fail(error + "\n" + SunCommandLine::Usage(), 2);
            const SunRun run = MergeSlices(request.inputFolders);
            WriteRunFiles(run, request.outputFolder);
            std::fputs(VerdictText(run, Summarise(run)).c_str(), stdout);
            return 0;
        }
        SunRequest request;
        std::string error;
        if (!SunCommandLine::Parse(args, request, error)) return Fail(error + "\n" + SunCommandLine::Usage(), 2);
        std::string report;
        RunSunRequest(request, report);
        std::fputs(report.c_str(), stdout);
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
