#include "ScratchCleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kSlots = 16;
constexpr std::size_t kPathLength = 4096;

// Written by the main thread, read by the handler: a slot is usable when
// its flag is set, and the path is complete before the flag is.
char gPaths[kSlots][kPathLength];
std::atomic<bool> gUsed[kSlots];

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Empties the directory open as `fd`, depth first. Only system calls: no
// allocation, no stdio, nothing a crashed heap could break.
bool EmptyDirectory(int fd, int depth) {
    if (depth > 64) return false;
    bool ok = true;
    alignas(8) char buffer[4096];
    for (;;) {
        const long read = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (read <= 0) break;
        bool removedSomething = false;
        for (long at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            if (unlinkat(fd, name, 0) == 0) {
                removedSomething = true;
                continue;
            }
            const int child = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) {
                ok = false;
                continue;
            }
            ok = EmptyDirectory(child, depth + 1) && ok;
            close(child);
            if (unlinkat(fd, name, AT_REMOVEDIR) == 0) removedSomething = true;
            else ok = false;
        }
        // Entries were removed while reading: start the listing again.
        if (removedSomething) lseek(fd, 0, SEEK_SET);
        else break;
    }
    return ok;
}

void OnSignal(int signal) {
    for (int i = 0; i < kSlots; ++i)
        if (gUsed[i].load()) ScratchCleanup::RemoveTree(gPaths[i]);
    // The usual course of the signal: default action, raised again.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace

bool ScratchCleanup::RemoveTree(const char* path) {
    if (unlink(path) == 0) return true;
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = EmptyDirectory(fd, 0);
    close(fd);
    return rmdir(path) == 0 && ok;
}

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

void ScratchCleanup::LeaveToParent() {
    for (int i = 0; i < kSlots; ++i) gUsed[i].store(false);
    for (int signal : kHandledSignals) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

void ScratchCleanup::InstallSignalHandlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int signal : kHandledSignals) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // The handler runs once; a second signal (or a crash inside it)
        // takes the default action.
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

int ScratchCleanup::Remember(const std::string& path) {
    if (path.empty() || path.size() >= kPathLength) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (gUsed[i].load()) continue;
        std::memcpy(gPaths[i], path.c_str(), path.size() + 1);
        gUsed[i].store(true);
        return i;
    }
    return -1;
}

void ScratchCleanup::Forget(int slot) {
    if (slot >= 0 && slot < kSlots) gUsed[slot].store(false);
}
