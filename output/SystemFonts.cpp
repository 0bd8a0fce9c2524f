/*
 * Searches two system font folders in turn, recursively, and returns the path of the first regular
 * file whose name equals the given name.
 */
#include "SystemFonts.h"

#include <filesystem>
#include <system_error>

std::string FindSystemFontFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    static const char* const kFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
    for (const char* folder : kFolders) {
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        // An error opening or stepping a folder ends that folder's walk, and a missing folder is
        // simply skipped.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            if (walk->path().filename() == fileName && walk->is_regular_file(error)) return walk->path().string();
        }
    }
    return std::string();
}
