/*
 * Forks and execs an Xvfb server, which writes the display number it picked to a pipe; Start reads
 * that number and points DISPLAY at it and GL at software rendering. Stop kills and reaps the
 * child and puts DISPLAY back as it was before Start; the destructor calls it.
 */
#include "XvfbServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

void XvfbServer::Start(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end goes to the server as a descriptor number in text; pipe() sets no
    // close-on-exec, so the descriptor survives execlp.
    const std::string fd = std::to_string(pipeFds[1]);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(pipeFds[0]);
        // The server goes with the process that started it, also when that one aborts.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // -displayfd lets the server pick a free display and tell us which.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "+extension", "GLX", "-noreset", static_cast<char*>(nullptr));
        // Reached only if execlp fails. _exit skips the parent's atexit handlers and buffers in
        // the child, and the parent then reads no number.
        _exit(127);
    }
    // Without closing its own copy of the write end, the parent's read would never see end-of-file
    // when the child dies.
    close(pipeFds[1]);
    pid_ = pid;

    std::string number;
    char c;
    while (true) {
        const ssize_t got = read(pipeFds[0], &c, 1);
        if (got < 0 && errno == EINTR) continue;
        // Reads one byte at a time up to the newline or the end; for example "99\n" becomes
        // display ":99".
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        Stop();
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    }

    const char* previous = std::getenv("DISPLAY");
    hadDisplay_ = previous != nullptr;
    if (previous) previousDisplay_ = previous;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

void XvfbServer::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!display_.empty()) {
        if (hadDisplay_) {
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        display_.clear();
    }
}
