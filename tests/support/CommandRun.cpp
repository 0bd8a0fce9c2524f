/*
 * Runs a shell command with standard error redirected into a file and then reads that file back.
 * The shell truncates the file first, so `errors` holds only this run's text.
 */
#include "CommandRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

CommandRun RunCommand(const std::string& command, const std::string& errorFile) {
    const int status = std::system((command + " 2> " + errorFile + " > /dev/null").c_str());
    CommandRun run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    run.errors = text.str();
    return run;
}
