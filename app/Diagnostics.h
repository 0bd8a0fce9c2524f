// The program's lines in the engine log: error lines and profiling results,
// and the error reporting of the open command.
#pragma once

#include <string>

#include <wx/string.h>

// "%s, %d, %s() -> %s": source file, line, function, message.
std::string FormatErrorLine(const std::string& file, int line, const std::string& function, const std::string& message);

// Writes one error line to the engine log at the normal level (nothing when
// no engine log exists yet).
void LogError(const char* file, int line, const char* function, const wxString& message);

// Writes every profiled section to the engine log, in name order.
void DumpProfile();

// Line numbers of the three handlers of the open command; they appear in the
// log lines and tools that read logs rely on them.
constexpr int kOpenEngineErrorLine = 659;
constexpr int kOpenStandardErrorLine = 666;
constexpr int kOpenUnknownErrorLine = 673;

// Shows `shown` in an error box captioned with the product name and logs
// `logged` from MainFrame::OpenFile with the handler's line number.
void ReportOpenError(const wxString& shown, const wxString& logged, int line);
