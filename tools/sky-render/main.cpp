// tessarine-sky: renders the atmosphere engine's sky alone to a PNG, off screen.
#include "OffscreenGlContext.h"
#include "SkyImageRenderer.h"

#include <cstdio>

// Exits with 2 for a bad command line (after printing the usage), 1 when context creation,
// initialisation or the PNG write fails, and 0 on success.
int main(int argc, char** argv) {
    SkyRenderOptions options;
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!SkyRenderArguments::Parse(args, options, error)) {
        std::fprintf(stderr, "tessarine-sky: %s\n%s", error.c_str(), SkyRenderArguments::Usage().c_str());
        return 2;
    }
    // The default program folder is derived from argv[0] only when --program was not given or was
    // given as empty.
    if (options.programFolder.empty()) options.programFolder = SkyImageRenderer::DefaultProgramFolder(argv[0]);
    // The same width and height go to the context, to Render and to WritePng. The calls run in
    // this order: Create, Initialize, Apply, Render, WritePng.
    OffscreenGlContext context;
    if (!context.Create(options.width, options.height, error)) {
        std::fprintf(stderr, "tessarine-sky: %s\n", error.c_str());
        return 1;
    }
    SkyImageRenderer renderer;
    if (!renderer.Initialize(options, error)) {
        std::fprintf(stderr, "tessarine-sky: %s\n", error.c_str());
        return 1;
    }
    renderer.Apply(options);
    std::vector<unsigned char> pixels;
    renderer.Render(options.width, options.height, &pixels);
    if (!SkyImageRenderer::WritePng(options.output, options.width, options.height, pixels, error)) {
        std::fprintf(stderr, "tessarine-sky: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
