/*
 * TempDirectory makes a unique directory under the temporary path with mkdtemp, which fills in the
 * Xs in place. Its destructor removes the whole tree without throwing. ScopedTmpDir sets TMPDIR
 * and afterwards restores the old value, or unsets it if there was none.
 */
#include "TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

ScopedTmpDir::ScopedTmpDir(const std::string& path) {
    const char* previous = std::getenv("TMPDIR");
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    setenv("TMPDIR", path.c_str(), 1);
}

ScopedTmpDir::~ScopedTmpDir() {
    if (hadPrevious_) {
        setenv("TMPDIR", previous_.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}
