/*
 * Exports log files as a zip archive. ExportLogArchive asks for the target path, CollectLogFiles
 * chooses the logs, and WriteLogArchive packs them under names LogEntryName derives from their
 * modification times. A write failure travels as an exception from WriteLogArchive up to
 * ExportLogArchive, which logs it, removes the partial archive and tells the user.
 */
#include "LogArchiveExport.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include "MessageBox.h"
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "ApplicationGlobals.h"
#include "Diagnostics.h"
#include "WorkspaceFiles.h"

namespace fs = std::filesystem;

std::vector<std::string> CollectLogFiles(bool allWorkspaces) {
    std::vector<std::string> logs;
    // The error_code overloads never throw; a failing directory scan simply ends with the logs
    // found so far.
    std::error_code error;
    if (!allWorkspaces) {
        const std::string path = ProgramDirectory() + kLogFileName;
        if (fs::is_regular_file(path, error)) logs.push_back(path);
        return logs;
    }
    const std::string prefix = kTempPrefix;
    // The loop stops at the first iteration error; the order of the logs is whatever order the
    // directory listing gives.
    for (fs::directory_iterator it(TemporaryDirectory(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code statusError;
        // symlink_status does not follow links, so a link named like a workspace is skipped even
        // if it points to a directory.
        if (!fs::is_directory(it->symlink_status(statusError))) continue;
        const fs::path log = it->path() / kLogFileName;
        if (fs::is_regular_file(log, statusError)) logs.push_back(log.string());
    }
    return logs;
}

std::string LogEntryName(const std::string& logPath) {
    struct stat info;
    std::time_t modified = 0;
    // When stat fails the time stays 0, the epoch, named in local time (in a UTC zone
    // "700101_000000.log").
    if (stat(logPath.c_str(), &info) == 0) modified = info.st_mtime;
    std::tm local{};
    localtime_r(&modified, &local);
    char name[32];
    // The name is 17 characters, so the 32-byte buffer always holds it.
    std::strftime(name, sizeof name, "%y%m%d_%H%M%S.log", &local);
    return name;
}

int WriteLogArchive(const wxString& archivePath, const std::vector<std::string>& logs) {
    // The exception carries a failure; the toolkit's own message would only
    // repeat it in a box of its own.
    wxLogNull quiet;
    int added = 0;
    {
        // "w+b" truncates an existing file, so an overwritten archive never keeps old entries.
        wxFFileOutputStream file(archivePath, "w+b");
        if (!file.IsOk()) throw std::runtime_error("Cannot write " + archivePath.utf8_string());
        wxZipOutputStream zip(file, 1);
        for (const std::string& log : logs) {
            std::ifstream in(log, std::ios::binary);
            // A log that cannot be opened is skipped and not counted.
            if (!in) continue;
            auto* entry = new wxZipEntry(wxString::FromUTF8(LogEntryName(log)), wxDateTime::Now(), wxInvalidOffset);
            // An entry that cannot be started is skipped without counting it.
            if (!zip.PutNextEntry(entry)) continue;
            char buffer[1 << 16];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0) zip.Write(buffer, static_cast<size_t>(in.gcount()));
            zip.CloseEntry();
            ++added;
        }
        if (!zip.Close()) throw std::runtime_error("Cannot write " + archivePath.utf8_string());
    }
    if (added == 0) wxRemoveFile(archivePath);
    return added;
}

void ExportLogArchive(bool allWorkspaces) {
    wxConfigBase* config = wxConfigBase::Get();
    // The folder of the last export is offered again; the default file name comes from
    // kLogArchiveName.
    const wxString lastFolder = config->Read("/Dirs/ExportLog", wxString());
    wxFileDialog dialog(nullptr, _("Export a log file."), lastFolder, kLogArchiveName, "Zip files (*.zip)|*.zip",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    // Stored before the write, so the folder is remembered even when the export then fails.
    config->Write("/Dirs/ExportLog", wxFileName(path).GetPath());

    // A file that cannot be written is reported like the other failed
    // exports; the caller (the close handler among them) carries on.
    int added = 0;
    try {
        added = WriteLogArchive(path, CollectLogFiles(allWorkspaces));
    } catch (const std::exception& e) {
        LogError("LogArchiveExport", __LINE__, "ExportLogArchive", wxString::FromUTF8(e.what()));
        // A failure after the file was created leaves a partial archive, removed here.
        if (wxFileExists(path)) wxRemoveFile(path);
        ShowMessageBox(_("Failed to export a log file.") + "\n" + path, kProductName, wxOK | wxICON_ERROR);
        return;
    }
    // No logs found is not an error: WriteLogArchive has already deleted the empty archive.
    ShowMessageBox(added > 0 ? _("A log file was exported.") : _("No log file was found."), "Message", wxOK | wxCENTRE);
}
