// Writes a zip archive entry by entry (deflated), for the package and for the
// nested scene.zip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZipArchiveWriter {
public:
    // Creates or truncates `path`; throws PackError when it cannot.
    explicit ZipArchiveWriter(const std::string& path);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // `store` keeps the bytes uncompressed: for data that is compressed
    // already (images, nested archives), where deflating only costs time.
    void AddBytes(const std::string& entryName, const std::uint8_t* data, std::size_t size, bool store = false);
    void AddBytes(const std::string& entryName, const std::vector<std::uint8_t>& data, bool store = false);
    void AddText(const std::string& entryName, const std::string& text, bool store = false);
    void AddFile(const std::string& entryName, const std::string& sourcePath, bool store = false);

    // Writes the central directory and closes the file; throws on failure.
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The most one entry of a library may unpack to: furniture models and their
// pictures are a few megabytes; a small entry that inflates past this is a
// damaged or hostile archive.
constexpr std::uint64_t kMaximumLibraryEntryBytes = std::uint64_t(256) << 20;

// Extracts, in one pass over the archive, every entry whose name starts with
// one of `prefixes` into `directory`, keeping the relative names. Entries
// that would land outside the directory are refused, and so is an entry
// that unpacks to more than `maximumEntryBytes` (the message names the entry
// and the limit; its partial file is removed). Returns the number of files
// written.
std::size_t ExtractZipEntries(const std::string& zipPath, const std::vector<std::string>& prefixes,
                              const std::string& directory,
                              std::uint64_t maximumEntryBytes = kMaximumLibraryEntryBytes);

// The content of one entry, or nothing (false) when the archive has none.
// An entry larger than `maximumEntryBytes` is refused like above.
bool ReadZipEntry(const std::string& zipPath, const std::string& entryName, std::string& content,
                  std::uint64_t maximumEntryBytes = kMaximumLibraryEntryBytes);
