#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "PackError.h"
#include "ScratchCleanup.h"

namespace {

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

ChildEnding RunInChildProcess(const std::function<int()>& work, double timeoutSeconds) {
    // The child holds the write end of a pipe and nothing else writes to
    // it: its end, however it comes, closes the pipe and wakes the parent.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw PackError(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        throw PackError(std::string("cannot start a child process: ") + std::strerror(errno));
    }
    if (pid == 0) {
        close(ends[0]);
        ScratchCleanup::LeaveToParent();
        int code = 70;
        try {
            code = work();
        } catch (...) {
        }
        std::fflush(nullptr);
        _exit(code);
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        int wait = -1;
        if (timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
            wait = static_cast<int>(std::min<long long>(left.count(), 60'000));
        }
        pollfd fd{ends[0], POLLIN, 0};
        const int ready = poll(&fd, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 0) {
            // Nothing is written: readiness means the write end closed.
            char byte;
            if (read(ends[0], &byte, 1) <= 0) break;
        }
    }
    close(ends[0]);
    if (timedOut) kill(pid, SIGKILL);
    const int status = WaitFor(pid);
    ChildEnding ending;
    if (timedOut) {
        ending.kind = ChildEnding::Kind::TimedOut;
    } else if (WIFSIGNALED(status)) {
        ending.kind = ChildEnding::Kind::Signalled;
        ending.signal = WTERMSIG(status);
    } else {
        ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 70;
    }
    return ending;
}
