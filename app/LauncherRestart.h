// A launcher that started the program names itself with the option l; on
// exit the program starts it again, passing "-d" and its own path.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The argument vector for the launcher: path, "-d", executable path. Passed
// as a vector, never through a shell, so blanks or quotes in either path
// cannot change the command.
wxArrayString BuildLauncherArguments(const wxString& loaderPath, const wxString& executablePath);

// Makes the launcher's directory the working directory and, when a launcher
// is named, starts it without waiting. Returns the process id or 0.
long RestartLauncher(const wxString& loaderPath, const wxString& executablePath);
