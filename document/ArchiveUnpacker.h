// Extracting a package (a zip archive) into a workspace.
#pragma once

#include <cstdint>
#include <string>

// Bounds on what a package may write. A zip archive declares the size of
// every entry in its directory; a hostile one declares little and expands to
// much more, or declares more than the disk holds.
struct UnpackLimits {
    // The most the entries together may declare.
    std::uint64_t maximumTotalBytes = std::uint64_t(4) << 30;
    // Space that stays free on the disk of the directory after extraction.
    std::uint64_t reserveBytes = std::uint64_t(64) << 20;
};

// Extracts every file entry of the zip archive into `directory`, creating
// sub-directories as needed; directory entries are skipped and a later entry
// of the same name replaces an earlier one. Throws std::runtime_error when the
// archive cannot be read, or when an entry is absolute, contains "..", is a
// symbolic link or would land outside the directory; nothing is written
// outside `directory`. Before anything is written the sizes the directory
// declares are checked against `limits` and the free space of `directory`'s
// disk; while extracting, an entry that yields more bytes than it declared
// stops the extraction. On every failure the files written so far are
// removed again.
void UnpackArchive(const std::string& zipPath, const std::string& directory, const UnpackLimits& limits = {});
