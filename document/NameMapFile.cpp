/*
 * Reads and writes name_map.dat with DataStreamReader and DataStreamWriter. The file holds a
 * header of magic, version, table count and category, then a u32 entry count and that many
 * key/value string pairs. ParseNameMap checks only the magic and whether the count fits the
 * remaining bytes. EncodeNameMap writes fixed header values, so its output parses back into the
 * same map.
 */
#include "NameMapFile.h"

#include "DataStreamFormat.h"

const char* const kNameMapFileName = "name_map.dat";
const char* const kNameMapFormatError = "Invalid format - name_map.dat";

namespace {
constexpr const char* kNameMapMagic = "QXNAMEMAP";
constexpr std::uint32_t kNameMapFormatVersion = 1;
constexpr std::uint32_t kNameMapTableCount = 1;
constexpr const char* kNameMapCategory = "Material";
}  // namespace

void ParseNameMap(const std::uint8_t* data, std::size_t size, NameMap& map) {
    DataStreamReader in(data, size, kNameMapFormatError);
    if (in.ReadString() != kNameMapMagic) in.Fail();
    in.ReadU32();     // format version, not checked
    in.ReadU32();     // table count, not checked
    in.ReadString();  // category, not checked
    const std::uint32_t count = in.ReadU32();
    // Each entry is two strings of at least 4 bytes each, so a count the remaining bytes cannot
    // hold is refused before the loop starts.
    in.RequireRecords(count, 2 * kEmptyStringBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = in.ReadString();
        std::string value = in.ReadString();
        map.emplace(std::move(key), std::move(value));  // the first value of a key stays
    }
}

void ReadNameMap(const std::string& workspacePath, NameMap& map) {
    const std::vector<std::uint8_t> bytes =
        ReadWholeFile(workspacePath + "/" + kNameMapFileName, kNameMapFormatError);
    ParseNameMap(bytes.data(), bytes.size(), map);
}

std::vector<std::uint8_t> EncodeNameMap(const NameMap& map) {
    DataStreamWriter out;
    out.WriteString(kNameMapMagic);
    out.WriteU32(kNameMapFormatVersion);
    out.WriteU32(kNameMapTableCount);
    out.WriteString(kNameMapCategory);
    // The count is the map's own size, and entries follow in ascending key order.
    out.WriteU32(static_cast<std::uint32_t>(map.size()));
    for (const auto& [key, value] : map) {
        out.WriteString(key);
        out.WriteString(value);
    }
    return out.Bytes();
}

std::string LookUpAuthoredName(const NameMap& map, const std::string& generatedName) {
    const auto found = map.find(generatedName);
    return found == map.end() ? std::string() : found->second;
}
