// A program run through the shell as its users run it: its exit status and
// what it wrote to standard error.
#pragma once

#include <string>

struct CommandRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string errors;
};

// Runs `command` with standard error going to `errorFile` (read back
// afterwards) and standard output discarded.
CommandRun RunCommand(const std::string& command, const std::string& errorFile);
