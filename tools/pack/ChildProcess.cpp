/*
 * Runs a job function in a forked worker process and talks to it over two pipes. Start forks once;
 * the child stays in Serve, reading a 64-bit length and then that many request bytes, and writing
 * back the job's 4-byte result code. Run starts the child when there is none, sends one request
 * and waits up to the timeout for the reply. If no reply comes, Run kills or reaps the child,
 * reports how it ended and clears child_, so the next Run forks a new one. child_ of 0 means no
 * worker; requests_ and replies_ are -1 when closed.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "PackError.h"
#include "ScratchCleanup.h"

namespace {

// Keeps writing after partial writes and retries on EINTR; fails on any other error or on a write
// of 0 bytes.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A read of 0 bytes (the other end closed) fails it; that is how the child sees the parent close
// the request pipe.
bool ReadAll(int fd, void* data, std::size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Retries waitpid only while it is interrupted; any other failure returns a status of 0.
int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// The child's loop: a request (its length, then its bytes), the job, the
// job's result (4 bytes); the end of the requests ends the child.
[[noreturn]] void Serve(int requests, int replies, const std::function<int(const std::string&)>& job) {
    for (;;) {
        std::uint64_t length = 0;
        // A failed read or a length above 1<<30 ends the child quietly; the parent then sees the
        // reply pipe close.
        if (!ReadAll(requests, &length, sizeof length) || length > (1u << 30)) _exit(0);
        std::string request(length, '\0');
        if (!ReadAll(requests, request.data(), length)) _exit(0);
        // Stays 70 when the job throws, so every request gets a reply.
        std::int32_t code = 70;
        try {
            code = job(request);
        } catch (...) {
        }
        // Flushes the job's stdio output before the reply, so it is written out before the parent
        // moves on.
        std::fflush(nullptr);
        if (!WriteAll(replies, &code, sizeof code)) _exit(0);
    }
}

}  // namespace

WorkerProcess::WorkerProcess(std::function<int(const std::string&)> job) : job_(std::move(job)) {}

WorkerProcess::~WorkerProcess() { Stop(false); }

void WorkerProcess::Start() {
    // A running child is reused; Start does nothing more.
    if (child_ != 0) return;
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) throw PackError(std::string("cannot make a pipe: ") + std::strerror(errno));
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw PackError(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    // Without this flush, data still buffered in stdio would be copied into the child and written
    // twice.
    std::fflush(nullptr);
    // Taken before the fork so the child can compare it with getppid once the death signal is set:
    // if the parent died in between, that signal would never arrive, so the child exits.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        throw PackError(std::string("cannot start a child process: ") + std::strerror(errno));
    }
    if (pid == 0) {
        close(toChild[1]);
        close(fromChild[0]);
        // A crash here ends this child alone and leaves the parent's scratch
        // files to the parent; a parent that ends takes a busy child along.
        ScratchCleanup::LeaveToParent();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        Serve(toChild[0], fromChild[1], job_);
    }
    // Each side closes the pipe ends it does not use; otherwise a read would never see end-of-file
    // when the other process goes.
    close(toChild[0]);
    close(fromChild[1]);
    child_ = pid;
    requests_ = toChild[1];
    replies_ = fromChild[0];
}

// Closing the request pipe makes the child's next read fail, so it exits. Without killChild,
// WaitFor blocks until the child finishes its current job.
void WorkerProcess::Stop(bool killChild) {
    if (requests_ >= 0) close(requests_);
    if (replies_ >= 0) close(replies_);
    requests_ = replies_ = -1;
    if (child_ > 0) {
        if (killChild) kill(child_, SIGKILL);
        WaitFor(child_);
    }
    child_ = 0;
}

ChildEnding WorkerProcess::Run(const std::string& request, double timeoutSeconds) {
    if (child_ == 0) Start();
    // A child that died meanwhile must not end the parent with SIGPIPE: the
    // signal is held while writing and a pending one taken back.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const std::uint64_t length = request.size();
    bool sent = WriteAll(requests_, &length, sizeof length) && WriteAll(requests_, request.data(), request.size());
    if (!sent) {
        const timespec zero{0, 0};
        // A zero timeout only takes back a SIGPIPE already pending from the failed write, before
        // the old mask is restored.
        while (sigtimedwait(&pipeSignal, nullptr, &zero) > 0) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    ChildEnding ending;
    bool timedOut = false;
    std::int32_t code = 0;
    bool replied = false;
    while (sent) {
        int wait = -1;
        // A timeout of 0 or less keeps wait at -1, so poll blocks until a reply or the pipe
        // closes.
        if (timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
            // One extra millisecond keeps poll from waking just before the deadline; waits are
            // capped at 60 s and the loop computes the time left again.
            wait = static_cast<int>(std::min<long long>(left.count() + 1, 60'000));
        }
        pollfd fd{replies_, POLLIN, 0};
        const int ready = poll(&fd, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        // poll also reports the pipe ready when the child closed it; ReadAll then fails and the
        // child is treated as gone.
        replied = ReadAll(replies_, &code, sizeof code);
        break;
    }
    if (replied) {
        ending.kind = ChildEnding::Kind::Finished;
        ending.code = code;
        return ending;
    }
    // The child is gone (crashed, or ended by itself) or is to be stopped.
    if (timedOut || !sent) kill(child_, SIGKILL);
    const pid_t pid = child_;
    close(requests_);
    close(replies_);
    requests_ = replies_ = -1;
    child_ = 0;
    const int status = WaitFor(pid);
    // A timed-out child is reported as TimedOut, not as killed by SIGKILL.
    if (timedOut) {
        ending.kind = ChildEnding::Kind::TimedOut;
    } else if (WIFSIGNALED(status)) {
        ending.kind = ChildEnding::Kind::Signalled;
        ending.signal = WTERMSIG(status);
    } else {
        ending.kind = ChildEnding::Kind::Ended;
        // -1 when the status shows neither an exit nor a signal.
        ending.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return ending;
}
