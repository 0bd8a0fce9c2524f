// Packing log files into a zip archive the user chooses: at start-up with F7
// the logs of every workspace, at close with F7 the program's own log.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// The logs to pack: with `allWorkspaces` every "Tessarine.log" found directly
// in a workspace-named directory of the temporary directory, else the log in
// the program directory if it exists.
std::vector<std::string> CollectLogFiles(bool allWorkspaces);

// Entry name of a log in the archive: its modification time, local,
// "%y%m%d_%H%M%S.log".
std::string LogEntryName(const std::string& logPath);

// Writes the archive (compression level 1). Returns the number of logs added;
// when none was added the archive file is deleted. Throws on write failure.
int WriteLogArchive(const wxString& archivePath, const std::vector<std::string>& logs);

// The whole interactive export: save dialog, archive, result message.
void ExportLogArchive(bool allWorkspaces);
