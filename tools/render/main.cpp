// tessarine-render: the viewer's own rendering of a package's presets, tours
// and sun studies to image files, with nobody at the screen. Without a
// display it runs on a private Xvfb server of its own.
#include "RenderApp.h"
#include "RenderRequest.h"
#include "XvfbServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/init.h>

// The frame reaches its application as the viewer's; this program's
// application is one of those, installed by hand before the toolkit starts.
wxIMPLEMENT_APP_NO_MAIN(QxApp);

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "tessarine-render: %s\n", message.c_str());
    return 2;
}

// The viewer's program folder: given, or the build's viewer/ beside tools/,
// or the folder of this program.
std::filesystem::path ProgramFolder(const std::string& given, const char* argv0) {
    if (!given.empty()) return std::filesystem::absolute(given);
    std::error_code ignored;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ignored);
    const std::filesystem::path here = self.empty() ? std::filesystem::absolute(argv0).parent_path() : self.parent_path();
    if (std::filesystem::is_directory(here.parent_path() / "viewer" / "res")) return here.parent_path() / "viewer";
    return here;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(RenderCommandLine::Usage().c_str(), args.empty() ? stderr : stdout);
        std::fputs("  --program DIR          the viewer's program folder (default: found beside this program)\n",
                   args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::string programOption;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--program") {
            if (i + 1 >= args.size()) return Fail("missing value after --program");
            programOption = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    RenderRequest request;
    std::string error;
    if (!RenderCommandLine::Parse(args, request, error)) return Fail(error + "\n" + RenderCommandLine::Usage());

    // The program runs in its program folder: every path given is made absolute first.
    std::error_code failure;
    if (request.merge) {
        for (std::string& manifest : request.mergeManifests) {
            if (!std::filesystem::is_regular_file(manifest, failure)) return Fail("no manifest \"" + manifest + "\"");
            manifest = std::filesystem::absolute(manifest).string();
        }
    } else {
        if (!std::filesystem::is_regular_file(request.package, failure))
            return Fail("no package \"" + request.package + "\"");
        request.package = std::filesystem::absolute(request.package).string();
    }
    request.outputFolder = std::filesystem::absolute(request.outputFolder).string();
    if (!request.sheet.empty()) request.sheet = std::filesystem::absolute(request.sheet).string();
    if (!request.manifest.empty()) request.manifest = std::filesystem::absolute(request.manifest).string();
    const std::filesystem::path program = ProgramFolder(programOption, argv[0]);
    if (!std::filesystem::is_directory(program / "res"))
        return Fail("no viewer program folder at \"" + program.string() + "\" (give it with --program DIR)");

    XvfbServer display;
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        try {
            display.Start(1280, 1024);
        } catch (const std::exception& e) {
            return Fail(std::string("no display and no private one: ") + e.what());
        }
    }
    wxApp::SetInstance(new RenderApp(request, program.string()));
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    return wxEntry(wxArgc, wxArgv);
}
