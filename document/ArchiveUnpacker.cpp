/*
 * Unpacks a zip package in two passes. UnpackArchive first reads the stored directory, rejects
 * links, unsafe names and oversized totals, and checks free disk space, all before anything is
 * written. ExtractArchive then streams each entry into a file under the canonical root, bounding
 * every entry by its declared size and all entries together by the declared total. WrittenFiles
 * records each file and each newly made directory in creation order and deletes them when
 * destroyed, unless UnpackArchive marks the extraction complete, so an exception removes what this
 * extraction wrote.
 */
#include "ArchiveUnpacker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ArchiveEntryPath.h"
#include "ZipDirectory.h"

namespace fs = std::filesystem;

namespace {

std::runtime_error BadEntry(const std::string& zipPath, const std::string& name, const char* why) {
    return std::runtime_error("The package " + zipPath + " holds an entry that " + why + ": " + name);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Rounds up to whole mebibytes: 1 byte gives "1 MB" and 1048577 bytes give "2 MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }

// Removes the files and directories an extraction made unless it completes.
class WrittenFiles {
public:
    // The error_code overload of remove does not throw, so a removal that fails neither escapes
    // the destructor nor stops the rest.
    ~WrittenFiles() {
        if (completed_) return;
        std::error_code error;
        // Newest first: a directory is empty again once its files are gone.
        for (auto file = files_.rbegin(); file != files_.rend(); ++file) fs::remove(*file, error);
    }
    void Add(const fs::path& file) { files_.push_back(file); }
    void Complete() { completed_ = true; }

private:
    std::vector<fs::path> files_;
    bool completed_ = false;
};

void ExtractArchive(const std::string& zipPath, const std::string& directory,
                    const std::vector<ZipDirectoryEntry>& stored, WrittenFiles& written);

}  // namespace

void UnpackArchive(const std::string& zipPath, const std::string& directory, const UnpackLimits& limits) {
    // Check the names as stored before the zip reader normalises them (it
    // silently strips a leading "/"), and refuse the package before anything
    // is written.
    const std::vector<ZipDirectoryEntry> stored = ReadZipDirectory(zipPath);
    std::uint64_t declared = 0;
    for (const ZipDirectoryEntry& entry : stored) {
        if (entry.IsSymbolicLink()) throw BadEntry(zipPath, entry.name, "is a symbolic link");
        // ExtractArchive also skips directory entries and makes directories only as parents of
        // files.
        if (entry.IsDirectory()) continue;
        if (!IsSafeArchiveEntryPath(entry.name)) throw BadEntry(zipPath, entry.name, "points outside the workspace");
        // Each size is capped at maximumTotalBytes + 1 before adding, so one huge declared size
        // cannot wrap the sum and still pushes it over the limit. For example, with the default 4
        // GiB limit, an entry declaring 2^64 - 1 adds 4 GiB + 1.
        declared += std::min(entry.uncompressedSize, limits.maximumTotalBytes + 1);
    }
    if (declared > limits.maximumTotalBytes)
        throw std::runtime_error("The package " + zipPath + " expands to " + Megabytes(declared) +
                                 ", more than the " + Megabytes(limits.maximumTotalBytes) + " a package may hold.");
    // The directory may not exist yet: its disk is the one of its nearest
    // existing ancestor.
    std::error_code error;
    fs::path existing = fs::absolute(fs::path(directory), error);
    // Climbs until it reaches an existing path; the root is its own parent, which ends the loop
    // there.
    while (!existing.empty() && !fs::exists(existing, error) && existing != existing.parent_path())
        existing = existing.parent_path();
    const fs::space_info space = fs::space(existing, error);
    if (error) throw std::runtime_error("Cannot use the directory " + directory);
    // The first test keeps the subtraction from wrapping: with 10 MB free and a 64 MB reserve, the
    // package is refused at once.
    if (space.available < limits.reserveBytes || space.available - limits.reserveBytes < declared)
        throw std::runtime_error("The package " + zipPath + " expands to " + Megabytes(declared) + ", but only " +
                                 Megabytes(space.available) + " are free in " + directory + ".");

    // Declared here so that its destructor runs when ExtractArchive throws; Complete is reached
    // only after a normal return.
    WrittenFiles written;
    ExtractArchive(zipPath, directory, stored, written);
    written.Complete();
}

namespace {

void ExtractArchive(const std::string& zipPath, const std::string& directory,
                    const std::vector<ZipDirectoryEntry>& stored, WrittenFiles& written) {

    wxFFileInputStream file(wxString::FromUTF8(zipPath.c_str()), "rb");
    if (!file.IsOk()) throw std::runtime_error("Cannot read the package " + zipPath);
    wxZipInputStream zip(file);
    if (!zip.IsOk()) throw std::runtime_error("The package " + zipPath + " is not a zip archive");

    std::error_code error;
    // weakly_canonical resolves the existing part of the path, so root is the real location the
    // lexical check below compares against.
    const fs::path root = fs::weakly_canonical(fs::path(directory), error);
    if (error) throw std::runtime_error("Cannot use the directory " + directory);

    // A name may occur more than once, so the largest declared size per name is kept. budget
    // equals the total UnpackArchive checked, because any single larger entry would already have
    // failed there.
    std::map<std::string, std::uint64_t> declaredByName;
    std::uint64_t budget = 0;
    for (const ZipDirectoryEntry& declared : stored) {
        if (declared.IsDirectory()) continue;
        std::uint64_t& size = declaredByName[declared.name];
        size = std::max(size, declared.uncompressedSize);
        budget += declared.uncompressedSize;
    }
    std::vector<char> buffer(1 << 18);
    std::unique_ptr<wxZipEntry> entry;
    // GetNextEntry returns null at the end or on error; reset takes ownership of each entry and
    // frees the previous one.
    for (entry.reset(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        const std::string name = entry->GetInternalName().utf8_string();
        if (entry->IsDir()) continue;
        // The stream's names may be normalised differently from the stored ones, so they are
        // checked again here.
        if (!IsSafeArchiveEntryPath(name)) throw BadEntry(zipPath, name, "points outside the workspace");

        const fs::path target = root / fs::path(name);
        // Entries never create links, so a lexical check of the joined path suffices.
        const fs::path relative = target.lexically_normal().lexically_relative(root);
        // A second check that does not rely on the name test: lexically_relative gives an empty
        // path, or one starting with "..", when target is not strictly below root.
        if (relative.empty() || *relative.begin() == "..") throw BadEntry(zipPath, name, "points outside the workspace");

        // What the directory declared for this name bounds the entry; all
        // entries together never write more than the directory declared in
        // all, which is what the free space was checked against.
        const auto found = declaredByName.find(name);
        // A name that the stored directory does not list falls back to what remains of budget. If
        // "a.txt" declared 100 bytes but only 60 remain in budget, allowed is 60.
        const std::uint64_t allowed = std::min(found != declaredByName.end() ? found->second : budget, budget);

        std::vector<fs::path> missing;
        // Collects, deepest first, only the parent directories that do not exist yet. They are
        // added parent first below, so the newest-first removal deletes children before their
        // parents.
        for (fs::path up = target.parent_path(); up != root && up != up.parent_path() && !fs::exists(up, error); up = up.parent_path())
            missing.push_back(up);
        // The error is not checked here; a missing parent makes fopen below fail and throw.
        fs::create_directories(target.parent_path(), error);
        for (auto made = missing.rbegin(); made != missing.rend(); ++made) written.Add(*made);
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(target.c_str(), "w+b"));
        if (!out) throw std::runtime_error("Cannot write " + target.string());
        // Recorded right after opening, so any throw below removes the partial file.
        written.Add(target);
        std::uint64_t total = 0;
        while (true) {
            zip.Read(buffer.data(), buffer.size());
            const std::size_t got = zip.LastRead();
            total += got;
            // Checked before writing, so at most allowed bytes reach the disk. With allowed 100,
            // reads of 80 then 40 bytes give a total of 120, which throws before the second write.
            if (total > allowed)
                throw std::runtime_error("The package " + zipPath + " is damaged: " + name +
                                         " holds more than the size it declares.");
            // budget shrinks by what each entry wrote, so later entries get only what remains.
            budget -= got;
            if (got > 0 && std::fwrite(buffer.data(), 1, got, out.get()) != got)
                throw std::runtime_error("Cannot write " + target.string());
            if (got == 0 || zip.Eof()) break;
            if (!zip.IsOk()) break;
        }
        // Only a read error counts as damage; reaching the end of the entry does not.
        if (zip.GetLastError() == wxSTREAM_READ_ERROR)
            throw std::runtime_error("The package " + zipPath + " is damaged: " + name);
        // release hands the file to this fclose, so FileCloser does not close it a second time; a
        // failing fclose can mean that buffered data was not written.
        if (std::fclose(out.release()) != 0) throw std::runtime_error("Cannot write " + target.string());
    }
    // After the loop this tells a read error apart from the normal end of the archive.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR)
        throw std::runtime_error("The package " + zipPath + " is damaged");
}

}  // namespace
