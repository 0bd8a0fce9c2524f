/*
 * Writes zip archives through wxWidgets streams and reads entries back out of them.
 * ZipArchiveWriter keeps in Impl a file stream and a zip stream that writes into it. Each Add call
 * starts one entry and writes its bytes, and Finish writes the central directory and closes both
 * streams. ExtractZipEntries and ReadZipEntry walk an archive entry by entry, counting unpacked
 * bytes against a limit as they read.
 */
#include "ZipArchiveWriter.h"

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "PackError.h"

// file is declared before zip, so it is constructed first and destroyed last, outliving the zip
// stream that writes into it.
struct ZipArchiveWriter::Impl {
    std::string path;
    wxFFileOutputStream file;
    wxZipOutputStream zip;
    bool finished = false;

    // Paths and entry names are converted as UTF-8; 6 is the deflate level.
    explicit Impl(const std::string& p)
        : path(p), file(wxString::FromUTF8(p.c_str()), "wb"), zip(file, 6, wxConvUTF8) {}
};

ZipArchiveWriter::ZipArchiveWriter(const std::string& path) : impl_(std::make_unique<Impl>(path)) {
    if (!impl_->file.IsOk()) throw PackError(path + ": cannot be created");
}

ZipArchiveWriter::~ZipArchiveWriter() {
    // Closes the archive when Finish was not called, as during exception unwinding; failures here
    // are not reported.
    if (impl_ && !impl_->finished) impl_->zip.Close();
}

void ZipArchiveWriter::AddBytes(const std::string& entryName, const std::uint8_t* data, std::size_t size, bool store) {
    auto* entry = new wxZipEntry(wxString::FromUTF8(entryName.c_str()));
    entry->SetIsText(false);
    // store only changes the method; other entries deflate at the stream's level.
    if (store) entry->SetMethod(wxZIP_METHOD_STORE);
    // An empty entry writes only its header.
    if (!impl_->zip.PutNextEntry(entry) || (size > 0 && !impl_->zip.Write(data, size).IsOk()))
        throw PackError(impl_->path + ": cannot write the entry " + entryName);
}

void ZipArchiveWriter::AddBytes(const std::string& entryName, const std::vector<std::uint8_t>& data, bool store) {
    AddBytes(entryName, data.data(), data.size(), store);
}

void ZipArchiveWriter::AddText(const std::string& entryName, const std::string& text, bool store) {
    AddBytes(entryName, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), store);
}

void ZipArchiveWriter::AddFile(const std::string& entryName, const std::string& sourcePath, bool store) {
    // The whole file is read into memory and added as one entry.
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) throw PackError(sourcePath + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    AddText(entryName, content.str(), store);
}

void ZipArchiveWriter::Finish() {
    // The writer is marked finished before closing, so the destructor does not close again even
    // when this throws.
    impl_->finished = true;
    if (!impl_->zip.Close() || !impl_->file.Close()) throw PackError(impl_->path + ": cannot be completed");
}

namespace {

bool SafeEntryName(const std::string& name) {
    // Empty names, absolute names and any backslash are refused; each '/'-separated part is then
    // checked.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // find gives npos for the last part, which min turns into the end of the name. A trailing
        // '/' leaves an empty last part, which passes.
        const std::size_t end = std::min(name.find('/', start), name.size());
        // Only a part that is exactly ".." is refused: "a/../b" fails, while "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string EntryTooLarge(const std::string& zipPath, const std::string& name, std::uint64_t limit) {
    return zipPath + ": entry " + name + " unpacks to more than " + std::to_string(limit) + " bytes";
}

}  // namespace

std::size_t ExtractZipEntries(const std::string& zipPath, const std::vector<std::string>& prefixes,
                              const std::string& directory, std::uint64_t maximumEntryBytes) {
    wxFFileInputStream file(wxString::FromUTF8(zipPath.c_str()));
    if (!file.IsOk()) throw PackError(zipPath + ": cannot be opened");
    wxZipInputStream zip(file, wxConvUTF8);
    std::size_t written = 0;
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        const std::string name = entry->GetInternalName().ToStdString(wxConvUTF8);
        // The prefix is matched at the start of the name, so an empty prefix matches every entry.
        const bool wanted = std::any_of(prefixes.begin(), prefixes.end(),
                                        [&](const std::string& p) { return name.compare(0, p.size(), p) == 0; });
        // Directories and unwanted entries are skipped before the name check, so only names that
        // would be written can fail it.
        if (entry->IsDir() || !wanted) continue;
        if (!SafeEntryName(name)) throw PackError(zipPath + ": unsafe entry name " + name);
        const std::string target = directory + "/" + name;
        // Every missing parent folder of the target is created first.
        wxFileName::Mkdir(wxFileName(wxString::FromUTF8(target.c_str())).GetPath(), 0777, wxPATH_MKDIR_FULL);
        wxFFileOutputStream out(wxString::FromUTF8(target.c_str()), "wb");
        if (!out.IsOk()) throw PackError(target + ": cannot be created");
        std::uint64_t size = 0;
        char buffer[65536];
        bool tooLarge = false, failed = false;
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) {
            size += zip.LastRead();
            // Bytes are counted before writing, so the chunk that crosses the limit is never
            // written.
            if (size > maximumEntryBytes) {
                tooLarge = true;
                break;
            }
            if (out.Write(buffer, zip.LastRead()).LastWrite() != zip.LastRead()) {
                failed = true;
                break;
            }
        }
        // Close runs first, so the file is closed even when the copy already failed. A stream
        // state above wxSTREAM_EOF is an error; EOF itself is the normal end.
        failed = !out.Close() || failed || (!tooLarge && zip.GetLastError() > wxSTREAM_EOF);
        // The partial file is removed before throwing.
        if (tooLarge || failed) wxRemoveFile(wxString::FromUTF8(target.c_str()));
        if (tooLarge) throw PackError(EntryTooLarge(zipPath, name, maximumEntryBytes));
        if (failed) throw PackError(zipPath + ": damaged entry " + name);
        ++written;
    }
    if (zip.GetLastError() > wxSTREAM_EOF) throw PackError(zipPath + ": damaged archive");
    return written;
}

bool ReadZipEntry(const std::string& zipPath, const std::string& entryName, std::string& content,
                  std::uint64_t maximumEntryBytes) {
    wxFFileInputStream file(wxString::FromUTF8(zipPath.c_str()));
    if (!file.IsOk()) throw PackError(zipPath + ": cannot be opened");
    wxZipInputStream zip(file, wxConvUTF8);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        // The first entry with exactly this name is read; later entries of the same name are never
        // reached.
        if (entry->GetInternalName().ToStdString(wxConvUTF8) != entryName) continue;
        content.clear();
        char buffer[65536];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) {
            // The check comes before appending, so content never grows past the limit, and content
            // is emptied before the throw.
            if (content.size() + zip.LastRead() > maximumEntryBytes) {
                content.clear();
                throw PackError(EntryTooLarge(zipPath, entryName, maximumEntryBytes));
            }
            content.append(buffer, zip.LastRead());
        }
        if (zip.GetLastError() > wxSTREAM_EOF) throw PackError(zipPath + ": damaged entry " + entryName);
        return true;
    }
    // content is left as it was when no entry has the name.
    return false;
}
