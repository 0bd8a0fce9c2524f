// Extracting a package (a zip archive) into a workspace.
#pragma once

#include <string>

// Extracts every file entry of the zip archive into `directory`, creating
// sub-directories as needed; directory entries are skipped and a later entry
// of the same name replaces an earlier one. Throws std::runtime_error when the
// archive cannot be read, or when an entry is absolute, contains "..", is a
// symbolic link or would land outside the directory; nothing is written
// outside `directory`.
void UnpackArchive(const std::string& zipPath, const std::string& directory);
