/*
 * Locates and parses a zip archive's central directory, from either a file or a memory buffer.
 * Both go through ParseDirectory with a byte-reading callback that bounds-checks every request and
 * throws the same "damaged" error. Parsing finds the end record by scanning backwards. It switches
 * to the zip64 end record when a 32-bit field is saturated and a locator precedes the end record.
 * It then checks the directory's extent and walks each fixed entry header with its variable-length
 * name, extra field and comment.
 */
#include "ZipDirectory.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndLocator = 0x07064b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::size_t kEndRecordSize = 22;
constexpr std::uint8_t kUnixSystem = 3;

std::runtime_error Damaged() { return std::runtime_error("The package is not a readable zip archive"); }

// Little-endian: the bytes 0x50 0x4b read as 0x4b50.
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | (static_cast<std::uint32_t>(Get16(p + 2)) << 16); }
std::uint64_t Get64(const std::uint8_t* p) { return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32); }

}  // namespace

bool ZipDirectoryEntry::IsDirectory() const {
    if (!name.empty() && name.back() == '/') return true;
    return (externalAttributes & 0x10) != 0;  // DOS directory attribute
}

bool ZipDirectoryEntry::IsSymbolicLink() const {
    if (systemMadeBy != kUnixSystem) return false;
    // The Unix file type sits in the high 16 bits: 0xA1FF0000 gives 0xA1FF, and its type bits
    // 0xA000 (0120000) mark a link.
    return ((externalAttributes >> 16) & 0170000) == 0120000;
}

namespace {

// Reads `length` bytes at `offset` of the archive; throws when out of range.
// The zip64 extra field (id 1) holds the sizes whose 32-bit fields are
// saturated, uncompressed first, each only when saturated.
void ReadZip64Sizes(const std::uint8_t* extra, std::size_t length, ZipDirectoryEntry& entry) {
    const bool bigUncompressed = entry.uncompressedSize == 0xFFFFFFFF;
    const bool bigCompressed = entry.compressedSize == 0xFFFFFFFF;
    if (!bigUncompressed && !bigCompressed) return;
    // Walks the extra field's records of id and size, and throws on a record longer than what
    // remains. When both sizes are saturated, the field holds the uncompressed size and then the
    // compressed size (16 bytes); when only the compressed size is saturated, its 8 bytes come
    // first.
    for (std::size_t at = 0; length - at >= 4;) {
        const std::uint16_t id = Get16(extra + at);
        const std::size_t size = Get16(extra + at + 2);
        if (length - at - 4 < size) throw Damaged();
        if (id == 1) {
            std::size_t field = at + 4;
            const std::size_t end = field + size;
            if (bigUncompressed) {
                if (end - field < 8) throw Damaged();
                entry.uncompressedSize = Get64(extra + field);
                field += 8;
            }
            if (bigCompressed) {
                if (end - field < 8) throw Damaged();
                entry.compressedSize = Get64(extra + field);
            }
            return;
        }
        at += 4 + size;
    }
    throw Damaged();  // saturated sizes without their zip64 field
}

using ByteSource = std::function<std::vector<std::uint8_t>(std::uint64_t offset, std::size_t length)>;

std::vector<ZipDirectoryEntry> ParseDirectory(std::uint64_t size, const ByteSource& read) {
    if (size < kEndRecordSize) throw Damaged();
    // The end record sits in the last 22 + 65535 bytes (its comment is at most 64 KiB).
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndRecordSize + 0xFFFF));
    const std::uint64_t tailStart = size - tailSize;
    const std::vector<std::uint8_t> tail = read(tailStart, tailSize);
    std::size_t end = tailSize - kEndRecordSize;
    // Scanning backwards takes the signature nearest the end; finding none down to offset 0 means
    // the archive is damaged.
    while (Get32(tail.data() + end) != kEndOfDirectory) {
        if (end == 0) throw Damaged();
        --end;
    }
    // End record fields: the entry count is at 10, the directory size at 12 and the directory
    // offset at 16.
    std::uint64_t count = Get16(tail.data() + end + 10);
    std::uint64_t directorySize = Get32(tail.data() + end + 12);
    std::uint64_t directoryOffset = Get32(tail.data() + end + 16);

    // The 20-byte zip64 locator sits directly before the end record and holds, at its byte 8, the
    // offset of the zip64 end record, whose fixed part is 56 bytes.
    if ((count == 0xFFFF || directoryOffset == 0xFFFFFFFF || directorySize == 0xFFFFFFFF) && end >= 20 &&
        Get32(tail.data() + end - 20) == kZip64EndLocator) {
        const std::uint64_t record = Get64(tail.data() + end - 20 + 8);
        if (record > size || size - record < 56) throw Damaged();
        const std::vector<std::uint8_t> zip64 = read(record, 56);
        if (Get32(zip64.data()) != kZip64End) throw Damaged();
        count = Get64(zip64.data() + 32);
        directorySize = Get64(zip64.data() + 40);
        directoryOffset = Get64(zip64.data() + 48);
    }
    if (directoryOffset > size || directorySize > size - directoryOffset) throw Damaged();
    // A 460-byte directory allows at most 10 entries, which also bounds the reserve below.
    if (count > directorySize / 46) throw Damaged();  // every entry has a 46-byte fixed part

    const std::vector<std::uint8_t> directory = read(directoryOffset, static_cast<std::size_t>(directorySize));
    const std::uint8_t* data = directory.data();
    std::vector<ZipDirectoryEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    const std::size_t stop = directory.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        // stop - at cannot underflow, because at only advances by totals already checked against
        // what remains.
        if (stop - at < 46 || Get32(data + at) != kDirectoryEntry) throw Damaged();
        const std::size_t nameLength = Get16(data + at + 28);
        const std::size_t extraLength = Get16(data + at + 30);
        const std::size_t commentLength = Get16(data + at + 32);
        const std::size_t total = 46 + nameLength + extraLength + commentLength;
        if (stop - at < total) throw Damaged();
        ZipDirectoryEntry entry;
        // Byte 5 is the high byte of "version made by", the host system.
        entry.systemMadeBy = data[at + 5];
        entry.externalAttributes = Get32(data + at + 38);
        entry.name.assign(reinterpret_cast<const char*>(data + at + 46), nameLength);
        entry.compressedSize = Get32(data + at + 20);
        entry.uncompressedSize = Get32(data + at + 24);
        // The extra field follows the name; all three lengths are 16-bit, so total stays small,
        // and it was checked against what remains.
        ReadZip64Sizes(data + at + 46 + nameLength, extraLength, entry);
        entries.push_back(std::move(entry));
        at += total;
    }
    return entries;
}

}  // namespace

std::vector<ZipDirectoryEntry> ParseZipDirectory(const std::uint8_t* data, std::size_t size) {
    // data and size are captured by reference, which holds only while ParseDirectory runs.
    return ParseDirectory(size, [&](std::uint64_t offset, std::size_t length) {
        if (offset > size || length > size - offset) throw Damaged();
        return std::vector<std::uint8_t>(data + offset, data + offset + length);
    });
}

std::vector<ZipDirectoryEntry> ReadZipDirectory(const std::string& zipPath) {
    std::ifstream in(zipPath, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the package " + zipPath);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) throw Damaged();
    return ParseDirectory(static_cast<std::uint64_t>(size), [&](std::uint64_t offset, std::size_t length) {
        if (offset > static_cast<std::uint64_t>(size) || length > static_cast<std::uint64_t>(size) - offset)
            throw Damaged();
        std::vector<std::uint8_t> bytes(length);
        // clear() resets the failure or end-of-file flags left by an earlier read, which would
        // otherwise make seekg fail; a zero-length request returns an empty vector without
        // reading.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length)))
            throw Damaged();
        return bytes;
    });
}
