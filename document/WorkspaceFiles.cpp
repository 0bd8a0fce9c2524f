/*
 * Creates, locks, copies, lists and removes workspace directories under the temporary directory,
 * and resolves the program and resource folders. A workspace counts as live only while its lock
 * file is held through WorkspaceLock. RemoveStaleWorkspaces probes that same lock to tell
 * abandoned workspaces from live ones, so CreateWorkspace takes the lock before it hands out the
 * path. Apart from CreateWorkspace, filesystem errors are caught in error codes and not thrown.
 */
#include "WorkspaceFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "GuidString.h"

namespace fs = std::filesystem;

const char* const kTempPrefix = "QXTmp_";
const char* const kLockFileName = "lock.txt";

namespace {
// "a" becomes "a/", "a/" stays as it is, and an empty path becomes "/".
std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}
}  // namespace

std::string TemporaryDirectory() {
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) temp = "/tmp";
    std::string text = temp.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

void CreateWorkspace(std::string& workspacePath, WorkspaceLock& lock) {
    const std::string path = TemporaryDirectory() + "/" + kTempPrefix + MakeGuidString();
    // mkdir refuses an existing name, so a planted directory or link is never adopted.
    if (mkdir(path.c_str(), 0777) != 0) throw std::runtime_error("Cannot create the workspace " + path);
    // When the lock fails, the fresh directory is removed again; workspacePath is assigned only
    // once both steps succeed.
    if (!lock.Create(path + "/" + kLockFileName)) {
        RemoveDirectoryTree(path);
        throw std::runtime_error("Cannot lock the workspace " + path);
    }
    workspacePath = path;
}

void RemoveStaleWorkspaces() {
    std::error_code error;
    const std::string prefix = kTempPrefix;
    // An error opening or advancing the listing ends the sweep quietly.
    for (fs::directory_iterator it(TemporaryDirectory(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code statusError;
        if (!fs::is_directory(it->symlink_status(statusError))) continue;  // directories only, never links

        const std::string lockPath = it->path().string() + "/" + kLockFileName;
        std::error_code existsError;
        // Without a lock file no instance can hold this workspace, so it is removed.
        const bool hasLock = fs::exists(fs::symlink_status(lockPath, existsError));
        if (!hasLock) {
            RemoveDirectoryTree(it->path().string());
            continue;
        }
        WorkspaceLock probe;
        // Getting the lock shows that no other holder has it; the probe keeps the lock during
        // removal and releases it when it goes out of scope.
        if (probe.TryAcquireExisting(lockPath)) RemoveDirectoryTree(it->path().string());
        // Held by a running instance (or not ours to open): keep it.
    }
}

void RemoveDirectoryTree(const std::string& directory) {
    std::error_code error;
    fs::remove_all(directory, error);
}

void CopyDirectoryTree(const std::string& source, const std::string& destination) {
    const std::string from = WithSeparator(source);
    const std::string to = WithSeparator(destination);
    std::error_code error;
    fs::create_directories(to, error);
    // Each entry has its own error code, so a failed copy or subdirectory does not stop the walk;
    // only an iterator error ends this level.
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        if (it->is_directory(entryError)) {
            CopyDirectoryTree(from + name, to + name);
        } else {
            fs::copy_file(it->path(), to + name, fs::copy_options::overwrite_existing, entryError);
        }
    }
}

void ListFilesRecursive(const std::string& directory, std::vector<std::string>& files) {
    const std::string from = WithSeparator(directory);
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const std::string path = from + it->path().filename().string();
        if (it->is_directory(entryError)) {
            ListFilesRecursive(path, files);
        } else {
            files.push_back(path);
        }
    }
}

namespace {
std::string& ProgramDirectoryOverride() {
    // A function-local static, initialised on first use.
    static std::string directory;
    return directory;
}
}  // namespace

void SetProgramDirectory(const std::string& directory) {
    ProgramDirectoryOverride() = directory.empty() ? std::string() : WithSeparator(directory);
}

std::string ProgramDirectory() {
    if (!ProgramDirectoryOverride().empty()) return ProgramDirectoryOverride();
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Without /proc/self/exe the current directory stands in; if that fails too, its empty path
    // becomes "/".
    if (error) return WithSeparator(fs::current_path(error).string());
    return WithSeparator(executable.parent_path().string());
}

std::string ResourceDirectory(const std::string& subDirectory) {
    return WithSeparator(ProgramDirectory() + "res/" + subDirectory);
}
