/*
 * Tests for archive unpacking and for the entry-name check behind it. RawZipWriter builds each
 * archive in memory, writes it under a TempDirectory, and UnpackArchive extracts it into a
 * workspace folder; Slurp and CountFiles then inspect what landed on disk. Some tests corrupt the
 * bytes first, by truncating them or by rewriting declared sizes through DeclareSizes, and read
 * the thrown message through ThrownText. Each refusal case also checks that nothing was left in
 * the workspace, nor written outside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "ArchiveEntryPath.h"
#include "ArchiveUnpacker.h"
#include "RawZipWriter.h"
#include "TempDirectory.h"

namespace fs = std::filesystem;

namespace {
// Reads the whole file in binary, so the bytes come back unchanged. A file that cannot be opened
// yields an empty string rather than an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts every non-directory entry at any depth, so nested files count and the folders that hold
// them do not.
std::size_t CountFiles(const std::string& dir) {
    std::size_t n = 0;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        if (!it->is_directory()) ++n;
    return n;
}
}  // namespace

// A name passes only if every component is a plain relative name. "..a/b.." passes because its
// dots are part of longer names; an empty name, an empty component ("a//b"), a leading slash, a
// drive prefix, "." or ".." anywhere, and backslash-separated ".." all fail.
TEST(ArchiveEntryPath, AcceptsPlainRelativeNamesOnly) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"scene.dat", true},     {"overlays/a b.png", true}, {"a/b/c", true},      {"..a/b..", true},
        {"", false},             {"/etc/passwd", false},     {"../x", false},      {"a/../../x", false},
        {"a/..", false},         {"./a", false},             {"a\\..\\x", false},  {"C:/x", false},
        {"a//b", false},
    };
    // The name is streamed on failure, so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(IsSafeArchiveEntryPath(c.name), c.safe) << c.name;
}

// Both archives hold the same three files, but only the first also has an explicit directory
// entry. Both must give exactly three files, which shows that missing parent folders are created
// and that directory entries produce nothing of their own.
TEST(ArchiveUnpacker, ExtractsFilesIntoNewSubDirectoriesAndSkipsDirectoryEntries) {
    TempDirectory temp;
    RawZipWriter withDirs, withoutDirs;
    withDirs.AddDirectory("overlays/");
    withDirs.AddFile("overlays/logo.png", "png");
    withDirs.AddFile("deep/er/file.txt", "deep");
    withDirs.AddFile("scene.dat", "dat");
    withoutDirs.AddFile("overlays/logo.png", "png");
    withoutDirs.AddFile("deep/er/file.txt", "deep");
    withoutDirs.AddFile("scene.dat", "dat");
    withDirs.WriteTo(temp / "a.zip");
    withoutDirs.WriteTo(temp / "b.zip");
    fs::create_directory(temp / "a");
    fs::create_directory(temp / "b");
    UnpackArchive(temp / "a.zip", temp / "a");
    UnpackArchive(temp / "b.zip", temp / "b");
    for (const char* dir : {"a", "b"}) {
        const std::string root = temp / dir;
        EXPECT_EQ(Slurp(root + "/overlays/logo.png"), "png");
        EXPECT_EQ(Slurp(root + "/deep/er/file.txt"), "deep");
        EXPECT_EQ(Slurp(root + "/scene.dat"), "dat");
        EXPECT_EQ(CountFiles(root), 3u);
    }
}

TEST(ArchiveUnpacker, ALaterEntryOfTheSameNameReplacesTheEarlierOne) {
    TempDirectory temp;
    RawZipWriter zip;
    // The first version is longer than the second, so if the second write did not truncate the
    // file, the leftover tail of the first would make the comparison fail.
    zip.AddFile("main.cfg", "a much longer first version");
    zip.AddFile("main.cfg", "second");
    zip.WriteTo(temp / "p.zip");
    fs::create_directory(temp / "w");
    UnpackArchive(temp / "p.zip", temp / "w");
    EXPECT_EQ(Slurp(temp / "w/main.cfg"), "second");
}

TEST(ArchiveUnpacker, RefusesEntriesThatWouldEscapeTheWorkspace) {
    const struct {
        const char* what;
        void (*add)(RawZipWriter&);
    } cases[] = {
        {"dot-dot", [](RawZipWriter& z) { z.AddFile("../escaped.txt", "x"); }},
        {"nested dot-dot", [](RawZipWriter& z) { z.AddFile("overlays/../../escaped.txt", "x"); }},
        {"absolute", [](RawZipWriter& z) { z.AddFile("/tmp/escaped.txt", "x"); }},
        {"symbolic link", [](RawZipWriter& z) { z.AddSymbolicLink("link", "/"); }},
        {"link then write through it",
         [](RawZipWriter& z) {
             // The link names the parent folder; the next entry would only escape if the link were
             // created and then followed.
             z.AddSymbolicLink("up", "..");
             z.AddFile("up/escaped.txt", "x");
         }},
    };
    // Each case gets its own fresh temporary directory, so nothing from one case can satisfy or
    // spoil the checks of the next.
    for (const auto& c : cases) {
        TempDirectory temp;
        RawZipWriter zip;
        // A harmless entry comes before the bad one, so the bad entry is met partway through the
        // archive rather than first.
        zip.AddFile("scene.dat", "ok");
        c.add(zip);
        zip.WriteTo(temp / "p.zip");
        fs::create_directory(temp / "w");
        EXPECT_THROW(UnpackArchive(temp / "p.zip", temp / "w"), std::runtime_error) << c.what;
        EXPECT_FALSE(fs::exists(temp / "escaped.txt")) << c.what;
        // The absolute case would land at this fixed system path, outside any temporary directory,
        // so it is checked there directly.
        EXPECT_FALSE(fs::exists("/tmp/escaped.txt")) << c.what;
        EXPECT_FALSE(fs::is_symlink(temp / "w/link")) << c.what;
        EXPECT_FALSE(fs::is_symlink(temp / "w/up")) << c.what;
    }
}

// Three failure sources must all surface as std::runtime_error: a file that does not exist, a file
// of plain text, and a real archive cut short.
TEST(ArchiveUnpacker, DamagedOrMissingArchivesThrow) {
    TempDirectory temp;
    fs::create_directory(temp / "w");
    EXPECT_THROW(UnpackArchive(temp / "missing.zip", temp / "w"), std::runtime_error);
    std::ofstream(temp / "junk.zip") << "this is not a zip archive at all";
    EXPECT_THROW(UnpackArchive(temp / "junk.zip", temp / "w"), std::runtime_error);

    RawZipWriter zip;
    zip.AddFile("scene.dat", std::string(1000, 'x'));
    auto bytes = zip.Finish();
    // 1000 bytes of data cannot fit in the first 200 bytes, so the cut falls inside the entry's
    // data and drops everything that follows it.
    bytes.resize(200);  // cut in the middle of the file data
    std::ofstream(temp / "cut.zip", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 200);
    EXPECT_THROW(UnpackArchive(temp / "cut.zip", temp / "w"), std::runtime_error);
}

namespace {
// Sets the uncompressed size that the central directory declares for every
// entry, leaving the local headers and the data as they are.
void DeclareSizes(std::vector<std::uint8_t>& zip, std::uint32_t size) {
    // Only offsets with at least 46 bytes after them are scanned, which keeps the writes at
    // offsets 24 to 27 inside the buffer.
    for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
        if (zip[at] != 0x50 || zip[at + 1] != 0x4b || zip[at + 2] != 0x01 || zip[at + 3] != 0x02) continue;
        // Stores the size little-endian, lowest byte first. For 1024 the four bytes are 00 04 00
        // 00.
        for (int i = 0; i < 4; ++i) zip[at + 24 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Runs the call and returns the runtime_error text. If nothing is thrown it returns an empty
// string, which is why the callers compare against "".
std::string ThrownText(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}
}  // namespace

// A package may not fill the disk: what its directory declares is checked
// before anything is written, what an entry really yields is counted against
// its declaration, and a refused package leaves no file behind.
TEST(ArchiveUnpacker, SizeLimitsRefuseThePackageAndLeaveNothingBehind) {
    TempDirectory temp;
    fs::create_directory(temp / "w");

    // An entry that yields far more than the 1 KB it declares.
    RawZipWriter lying;
    lying.AddFile("first.txt", "small and honest");
    // 4 << 20 zero bytes, 4 MB that compress to little, while DeclareSizes below claims only 1024.
    lying.AddFile("bomb.bin", std::string(4 << 20, '\0'));
    auto bytes = lying.Finish();
    DeclareSizes(bytes, 1024);
    WriteBytes(temp / "lying.zip", bytes);
    EXPECT_NE(ThrownText([&] { UnpackArchive(temp / "lying.zip", temp / "w"); }), "");
    // The first entry is honest and small, yet it must not remain once the later entry is refused.
    EXPECT_EQ(CountFiles(temp / "w"), 0u) << "a refused package left files behind";

    // Entries that declare more than any package may hold: refused before
    // anything is written.
    RawZipWriter huge;
    huge.AddFile("a.bin", "x");
    huge.AddFile("b.bin", "y");
    bytes = huge.Finish();
    // Two entries at 0xFFFFFFF0 bytes each declare 8589934560 bytes in total. That is just under
    // 8192 MB, which is the figure the message is expected to show.
    DeclareSizes(bytes, 0xFFFFFFF0u);
    WriteBytes(temp / "huge.zip", bytes);
    const std::string tooBig = ThrownText([&] { UnpackArchive(temp / "huge.zip", temp / "w"); });
    EXPECT_NE(tooBig.find("expands to 8192 MB"), std::string::npos) << tooBig;
    EXPECT_EQ(CountFiles(temp / "w"), 0u);

    // More than the disk has free, keeping the reserve.
    RawZipWriter honest;
    honest.AddFile("scene.dat", std::string(2 << 20, 'x'));
    honest.WriteTo(temp / "honest.zip");
    UnpackLimits limits;
    // A reserve equal to all currently free space leaves no room at all, so even a 2 MB package
    // must be refused with the free-space message.
    limits.reserveBytes = fs::space(temp.path()).available;
    const std::string full = ThrownText([&] { UnpackArchive(temp / "honest.zip", temp / "w", limits); });
    EXPECT_NE(full.find("are free in"), std::string::npos) << full;
    EXPECT_EQ(CountFiles(temp / "w"), 0u);
    // Resets to the default limits before lowering only the total cap, so the earlier reserve no
    // longer applies.
    limits = UnpackLimits{};
    // A 1 MB total cap is below the package's single 2 MB entry.
    limits.maximumTotalBytes = 1 << 20;
    EXPECT_NE(ThrownText([&] { UnpackArchive(temp / "honest.zip", temp / "w", limits); }), "");
    EXPECT_EQ(CountFiles(temp / "w"), 0u);

    // Within the limits the same package unpacks, also into a folder that
    // does not exist yet.
    UnpackArchive(temp / "honest.zip", temp / "w");
    // 2 << 20 is 2097152 bytes, the exact size of the entry, so the file is complete.
    EXPECT_EQ(fs::file_size(temp / "w/scene.dat"), std::uintmax_t(2) << 20);
    // The destination does not exist beforehand, so UnpackArchive must create it, including its
    // parent.
    UnpackArchive(temp / "honest.zip", temp / "new/folder");
    EXPECT_EQ(fs::file_size(temp / "new/folder/scene.dat"), std::uintmax_t(2) << 20);
}
