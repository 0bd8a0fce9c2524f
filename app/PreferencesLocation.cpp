/*
 * Builds the preferences paths from the given environment values and, in a separate step, creates
 * the folder and copies a legacy file into place.
 */
#include "PreferencesLocation.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsSet(const char* value) { return value && *value; }

}  // namespace

PreferencesFiles LocatePreferences(const char* xdgConfigHome, const char* home, const std::string& applicationName) {
    PreferencesFiles files;
    fs::path configHome;
    // Example: XDG_CONFIG_HOME "/x/cfg" and application "Foo" give folder "/x/cfg/Foo" and file
    // "/x/cfg/Foo/Foo.conf"; a relative "cfg" falls back to HOME/.config.
    if (IsSet(xdgConfigHome) && fs::path(xdgConfigHome).is_absolute())
        configHome = xdgConfigHome;
    else if (IsSet(home))
        configHome = fs::path(home) / ".config";
    else
        configHome = fs::temp_directory_path();  // no home at all: nothing better survives the session
    const fs::path folder = configHome / applicationName;
    files.folder = folder.string();
    files.current = (folder / (applicationName + ".conf")).string();
    if (IsSet(home)) files.legacy = (fs::path(home) / ("." + applicationName)).string();
    return files;
}

bool AdoptLegacyPreferences(const PreferencesFiles& files) {
    std::error_code error;
    // Every call takes the error_code overload, so nothing throws; a folder that could not be made
    // shows up as a failed copy.
    fs::create_directories(files.folder, error);
    // An existing current file is never overwritten, and without a home there is no legacy file to
    // copy.
    if (fs::exists(files.current, error) || files.legacy.empty()) return false;
    if (!fs::is_regular_file(files.legacy, error)) return false;
    return fs::copy_file(files.legacy, files.current, error) && !error;
}
