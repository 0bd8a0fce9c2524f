// Package entries are outside input that decide where files land. This
// decides whether an entry name is acceptable as a path inside a workspace.
#pragma once

#include <string>

// True for a relative name made of plain components separated by '/': not
// absolute, no drive prefix, no backslash, no "." or ".." component, no NUL.
bool IsSafeArchiveEntryPath(const std::string& name);
