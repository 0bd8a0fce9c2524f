// Reads the central directory of a zip archive as stored, before any
// archiver library normalises names, so that hostile entries (absolute
// names, "..", symbolic links) can be refused before anything is extracted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipDirectoryEntry {
    std::string name;  // raw bytes of the stored name
    std::uint32_t externalAttributes = 0;
    std::uint8_t systemMadeBy = 0;  // 3 = Unix: the high 16 bits of the attributes are a file mode
    // The sizes the directory declares (from the zip64 extra field where the
    // 32-bit fields are saturated); outside input, to be checked against
    // what extraction really produces.
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;

    bool IsDirectory() const;
    bool IsSymbolicLink() const;
};

// Throws std::runtime_error when the archive cannot be read or its directory
// is damaged.
std::vector<ZipDirectoryEntry> ReadZipDirectory(const std::string& zipPath);

// The same on bytes in memory.
std::vector<ZipDirectoryEntry> ParseZipDirectory(const std::uint8_t* data, std::size_t size);
