// Any bytes as a package: unpacking may extract or refuse, but never write
// outside its directory or crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <wx/init.h>

#include "ArchiveUnpacker.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer wx;
    static const fs::path root = fs::temp_directory_path() / ("tessarine-fuzz-" + std::to_string(getpid()));
    const fs::path package = root / "package.zts";
    const fs::path workspace = root / "workspace" / "inner";
    fs::remove_all(root);
    fs::create_directories(workspace);
    std::ofstream(package, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        UnpackArchive(package.string(), workspace.string());
    } catch (const std::runtime_error&) {
    }
    // Nothing may appear beside the workspace.
    for (const auto& entry : fs::directory_iterator(root / "workspace"))
        if (entry.path() != workspace) __builtin_trap();
    return 0;
}
