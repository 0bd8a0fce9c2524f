/*
 * Owns one descriptor whose exclusive flock marks a workspace as in use; releasing, moving or
 * destroying the object closes it and drops the lock.
 */
#include "WorkspaceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

WorkspaceLock& WorkspaceLock::operator=(WorkspaceLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// Takes ownership of fd either way: it is closed when the lock is refused, and a lock already held
// is released only after the new one succeeds.
bool WorkspaceLock::Lock(int fd) {
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    Release();
    fd_ = fd;
    return true;
}

bool WorkspaceLock::Create(const std::string& lockFilePath) {
    return Lock(open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
}

bool WorkspaceLock::TryAcquireExisting(const std::string& lockFilePath) {
    return Lock(open(lockFilePath.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
}

void WorkspaceLock::Release() {
    if (fd_ >= 0) {
        close(fd_);  // closing drops the flock
        fd_ = -1;
    }
}
