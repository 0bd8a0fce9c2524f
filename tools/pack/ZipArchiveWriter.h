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

// Extracts, in one pass over the archive, every entry whose name starts with
// one of `prefixes` into `directory`, keeping the relative names. Entries
// that would land outside the directory are refused. Returns the number of
// files written.
std::size_t ExtractZipEntries(const std::string& zipPath, const std::vector<std::string>& prefixes,
                              const std::string& directory);

// The content of one entry, or nothing (false) when the archive has none.
bool ReadZipEntry(const std::string& zipPath, const std::string& entryName, std::string& content);
