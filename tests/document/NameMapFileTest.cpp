/*
 * Tests for the name-map file. File assembles raw files field by field: magic string, version,
 * table count, category, entry count, then key and value strings. This lets tests vary each header
 * field, repeat keys, inflate the count or cut the bytes. EncodeNameMap, ParseNameMap and
 * LookUpAuthoredName are checked as a round trip; damaged input must throw one exact format
 * message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DataStreamFormat.h"
#include "NameMapFile.h"

namespace {
std::vector<std::uint8_t> File(const std::string& magic, std::uint32_t version, std::uint32_t tables,
                               const std::string& category,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
    DataStreamWriter out;
    out.WriteString(magic);
    out.WriteU32(version);
    out.WriteU32(tables);
    out.WriteString(category);
    out.WriteU32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& [k, v] : entries) {
        out.WriteString(k);
        out.WriteString(v);
    }
    return out.Bytes();
}
}  // namespace

TEST(NameMapFile, RoundTripsAndLooksUp) {
    // One key is long and one value has non-ASCII letters, so both the string lengths and the
    // UTF-8 bytes must survive the round trip.
    const NameMap written = {{"0A1B2C3D-0000-4000-8000-000000000001", "mylamp_shade"}, {"B", "Fläche"}};
    const std::vector<std::uint8_t> bytes = EncodeNameMap(written);
    NameMap read;
    ParseNameMap(bytes.data(), bytes.size(), read);
    EXPECT_EQ(read, written);
    EXPECT_EQ(LookUpAuthoredName(read, "B"), "Fläche");
    // A key that is not in the map yields an empty name rather than an error.
    EXPECT_EQ(LookUpAuthoredName(read, "missing"), "");
}

TEST(NameMapFile, OnlyTheMagicOfTheHeaderIsChecked) {
    NameMap map;
    // Version 7, three tables and a different category are all accepted, so only the magic
    // decides.
    const auto bytes = File("QXNAMEMAP", 7, 3, "Texture", {{"k", "v"}});
    ParseNameMap(bytes.data(), bytes.size(), map);
    EXPECT_EQ(map.at("k"), "v");

    NameMap empty;
    const auto none = File("QXNAMEMAP", 1, 1, "Material", {});
    ParseNameMap(none.data(), none.size(), empty);
    EXPECT_TRUE(empty.empty());
}

TEST(NameMapFile, FirstValueOfADuplicateKeyStays) {
    NameMap map;
    // When a key repeats, the value read first is kept.
    const auto bytes = File("QXNAMEMAP", 1, 1, "Material", {{"k", "first"}, {"k", "second"}});
    ParseNameMap(bytes.data(), bytes.size(), map);
    EXPECT_EQ(map.at("k"), "first");
}

TEST(NameMapFile, BadMagicTruncationAndHugeCountsAreFormatErrors) {
    const auto wrong = File("QXNAMEMAX", 1, 1, "Material", {});
    auto huge = File("QXNAMEMAP", 1, 1, "Material", {});
    // With no entries, the last four bytes are the entry count, which becomes 0xFFFFFFFF. It must
    // be refused as a format error.
    for (int i = 1; i <= 4; ++i) huge[huge.size() - i] = 0xFF;
    const auto full = File("QXNAMEMAP", 1, 1, "Material", {{"key", "value"}});
    std::vector<std::vector<std::uint8_t>> bad = {wrong, huge};
    // Every prefix of a valid file, from 0 bytes up to one byte short, must fail. A cut anywhere
    // in the header or the entries is caught.
    for (std::size_t n = 0; n < full.size(); ++n) bad.emplace_back(full.begin(), full.begin() + static_cast<long>(n));
    for (const auto& bytes : bad) {
        NameMap map;
        try {
            ParseNameMap(bytes.data(), bytes.size(), map);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const std::runtime_error& e) {
            // Every kind of damage gives the same message naming the file.
            EXPECT_STREQ(e.what(), "Invalid format - name_map.dat");
        }
    }
}
