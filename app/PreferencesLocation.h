// Where the per-user preferences file lives: the XDG configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in a folder named after the program.
// Earlier versions kept the file as a dot-file in the home folder; when the
// new file does not exist yet, that file is taken over once (copied, and
// left where it was).
#pragma once

#include <string>

struct PreferencesFiles {
    std::string folder;   // "<config home>/<application name>"
    std::string current;  // "<folder>/<application name>.conf"
    std::string legacy;   // "<home>/.<application name>", empty without a home
};

// `xdgConfigHome` and `home` are the environment's values (null or empty when
// unset). A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
PreferencesFiles LocatePreferences(const char* xdgConfigHome, const char* home, const std::string& applicationName);

// Creates the folder and, when the current file is missing and the legacy
// file exists, copies the legacy file into place. True when a copy was made.
bool AdoptLegacyPreferences(const PreferencesFiles& files);
