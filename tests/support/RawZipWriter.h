// Writes zip archives entry by entry with full control over names and
// attributes, so tests can build packages that a normal archiver refuses to
// make (absolute names, "..", symbolic links, duplicates). Entries are stored
// uncompressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RawZipWriter {
public:
    void AddFile(const std::string& name, const std::string& content);
    void AddDirectory(const std::string& name);
    void AddSymbolicLink(const std::string& name, const std::string& target);
    std::vector<std::uint8_t> Finish() const;
    void WriteTo(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::string content;
        std::uint32_t externalAttributes;
    };
    std::vector<Entry> entries_;
};
