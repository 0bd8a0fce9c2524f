/*
 * Entries are collected in memory and turned into bytes only in Finish. Each entry gets a local
 * header followed by its raw data. A central directory then repeats each header with its Unix mode
 * and the offset recorded for it, and an end record points back at that directory. Nothing is
 * compressed, so both size fields equal the content length. No clock is read, so the same entries
 * give the same bytes. WriteTo calls Finish and stores the result.
 */
#include "RawZipWriter.h"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace {
// Little-endian: Put32 of 0x04034b50 writes the bytes 50 4b 03 04.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutBytes(std::vector<std::uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
}  // namespace

void RawZipWriter::AddFile(const std::string& name, const std::string& content) {
    // The Unix mode sits in the upper 16 bits of the external attributes; the low 16 bits are the
    // DOS attributes, which only AddDirectory sets.
    entries_.push_back({name, content, (0100644u << 16)});
}

void RawZipWriter::AddDirectory(const std::string& name) {
    entries_.push_back({name, "", (040755u << 16) | 0x10u});
}

void RawZipWriter::AddSymbolicLink(const std::string& name, const std::string& target) {
    // A link's target is stored as its data, the way zip keeps symbolic links.
    entries_.push_back({name, target, (0120777u << 16)});
}

std::vector<std::uint8_t> RawZipWriter::Finish() const {
    std::vector<std::uint8_t> out;
    std::vector<std::uint32_t> offsets;
    for (const Entry& e : entries_) {
        // Each local header's start is kept for its central directory record. For example, a first
        // entry named "a" with content "xy" takes 30 + 1 + 2 bytes, so the second entry starts at
        // 33.
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(e.content.size())));
        Put32(out, 0x04034b50);
        Put16(out, 10);  // version needed
        Put16(out, 0);   // flags
        Put16(out, 0);   // stored
        Put16(out, 0);
        Put16(out, 0x21);  // time, date
        Put32(out, crc);
        Put32(out, static_cast<std::uint32_t>(e.content.size()));
        Put32(out, static_cast<std::uint32_t>(e.content.size()));
        Put16(out, static_cast<std::uint32_t>(e.name.size()));
        Put16(out, 0);
        PutBytes(out, e.name);
        PutBytes(out, e.content);
    }
    const auto centralStart = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), static_cast<uInt>(e.content.size())));
        Put32(out, 0x02014b50);
        Put16(out, (3 << 8) | 20);  // made by Unix
        Put16(out, 10);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0x21);
        Put32(out, crc);
        Put32(out, static_cast<std::uint32_t>(e.content.size()));
        Put32(out, static_cast<std::uint32_t>(e.content.size()));
        Put16(out, static_cast<std::uint32_t>(e.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, e.externalAttributes);
        Put32(out, offsets[i]);
        PutBytes(out, e.name);
    }
    const auto centralSize = static_cast<std::uint32_t>(out.size()) - centralStart;
    // With no entries, Finish returns only this 22-byte end record.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put16(out, static_cast<std::uint32_t>(entries_.size()));
    Put32(out, centralSize);
    Put32(out, centralStart);
    Put16(out, 0);
    return out;
}

void RawZipWriter::WriteTo(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = Finish();
    // Any existing file is truncated. A failed open leaves the stream bad, so the check after
    // writing catches that too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}
