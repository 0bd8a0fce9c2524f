#include "ArchiveUnpacker.h"

#include <cstdio>
#include <filesystem>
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

}  // namespace

void UnpackArchive(const std::string& zipPath, const std::string& directory) {
    // Check the names as stored before the zip reader normalises them (it
    // silently strips a leading "/"), and refuse the package before anything
    // is written.
    for (const ZipDirectoryEntry& stored : ReadZipDirectory(zipPath)) {
        if (stored.IsSymbolicLink()) throw BadEntry(zipPath, stored.name, "is a symbolic link");
        if (stored.IsDirectory()) continue;
        if (!IsSafeArchiveEntryPath(stored.name)) throw BadEntry(zipPath, stored.name, "points outside the workspace");
    }

    wxFFileInputStream file(wxString::FromUTF8(zipPath.c_str()), "rb");
    if (!file.IsOk()) throw std::runtime_error("Cannot read the package " + zipPath);
    wxZipInputStream zip(file);
    if (!zip.IsOk()) throw std::runtime_error("The package " + zipPath + " is not a zip archive");

    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::path(directory), error);
    if (error) throw std::runtime_error("Cannot use the directory " + directory);

    std::vector<char> buffer(1 << 18);
    std::unique_ptr<wxZipEntry> entry;
    for (entry.reset(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        const std::string name = entry->GetInternalName().utf8_string();
        if (entry->IsDir()) continue;
        if (!IsSafeArchiveEntryPath(name)) throw BadEntry(zipPath, name, "points outside the workspace");

        const fs::path target = root / fs::path(name);
        // Entries never create links, so a lexical check of the joined path suffices.
        const fs::path relative = target.lexically_normal().lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..") throw BadEntry(zipPath, name, "points outside the workspace");

        fs::create_directories(target.parent_path(), error);
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(target.c_str(), "w+b"));
        if (!out) throw std::runtime_error("Cannot write " + target.string());
        while (true) {
            zip.Read(buffer.data(), buffer.size());
            const std::size_t got = zip.LastRead();
            if (got > 0 && std::fwrite(buffer.data(), 1, got, out.get()) != got)
                throw std::runtime_error("Cannot write " + target.string());
            if (got == 0 || zip.Eof()) break;
            if (!zip.IsOk()) break;
        }
        if (zip.GetLastError() == wxSTREAM_READ_ERROR)
            throw std::runtime_error("The package " + zipPath + " is damaged: " + name);
        if (std::fclose(out.release()) != 0) throw std::runtime_error("Cannot write " + target.string());
    }
    if (zip.GetLastError() == wxSTREAM_READ_ERROR)
        throw std::runtime_error("The package " + zipPath + " is damaged");
}
