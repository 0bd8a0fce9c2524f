// Runs the real viewer for a test: a private program folder (the executable
// next to res/, locale/, docs/ and the package the test chooses), a private
// HOME and TMPDIR, and the display of the test's Xvfb.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "TempDirectory.h"

class ViewerProcess {
public:
    ViewerProcess();
    ~ViewerProcess();

    // The program folder; put "Viewer.zts" here before Start.
    std::string programDirectory() const { return root_ / "program"; }
    std::string tmpDirectory() const { return root_ / "tmp"; }
    std::string homeDirectory() const { return root_ / "home"; }
    std::string executable() const { return programDirectory() + "/tessarine-viewer"; }
    std::string logFile() const { return programDirectory() + "/Tessarine.log"; }

    void Start(const std::vector<std::string>& arguments = {});
    // Sends SIGTERM and waits; returns the exit status, or -1 if it had to be killed.
    int Stop(int timeoutSeconds = 20);
    // Waits for the process to end by itself; -1 on timeout.
    int Wait(int timeoutSeconds);
    bool Running();

    // Waits until a visible window with this exact title exists.
    bool WaitForWindow(const std::string& title, int timeoutSeconds = 60) const;
    // The workspace directories currently under the private TMPDIR.
    std::vector<std::string> Workspaces() const;

private:
    TempDirectory root_;
    pid_t pid_ = -1;
};

// Runs a shell command line and returns what it printed.
std::string RunCommand(const std::string& command);
