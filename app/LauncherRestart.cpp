/*
 * Builds the launcher's argument vector and starts the launcher asynchronously, first moving the
 * working directory out of the program's folder.
 */
#include "LauncherRestart.h"

#include <vector>

#include <wx/filename.h>
#include <wx/utils.h>

// For ("/opt/l/run", "/opt/app/viewer") the result is "/opt/l/run", "-d", "/opt/app/viewer".
wxArrayString BuildLauncherArguments(const wxString& loaderPath, const wxString& executablePath) {
    wxArrayString arguments;
    arguments.Add(loaderPath);
    arguments.Add("-d");
    arguments.Add(executablePath);
    return arguments;
}

long RestartLauncher(const wxString& loaderPath, const wxString& executablePath) {
    // Leave the program's own directory so that it is no longer in use.
    const wxString directory = wxFileName(loaderPath).GetPath();
    if (!directory.empty()) wxSetWorkingDirectory(directory);
    // With no launcher GetPath is empty too, so the working directory is left as it was.
    if (loaderPath.empty()) return 0;

    const wxArrayString arguments = BuildLauncherArguments(loaderPath, executablePath);
    std::vector<const wxChar*> argv;
    // The pointers stay valid because `arguments` lives until wxExecute returns.
    for (const wxString& argument : arguments) argv.push_back(argument.wc_str());
    // wxExecute expects the vector ended by a null pointer.
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC);
}
