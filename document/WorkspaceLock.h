// The lock that marks a workspace as in use: "lock.txt" held with an
// exclusive, non-blocking flock for as long as the document is open. Another
// instance's clean-up tries the same lock and keeps a workspace it cannot get.
#pragma once

#include <string>

class WorkspaceLock {
public:
    WorkspaceLock() = default;
    ~WorkspaceLock() { Release(); }
    WorkspaceLock(WorkspaceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    WorkspaceLock& operator=(WorkspaceLock&& other) noexcept;
    WorkspaceLock(const WorkspaceLock&) = delete;
    WorkspaceLock& operator=(const WorkspaceLock&) = delete;

    // Creates (truncating) the lock file and takes the lock. False when the
    // file cannot be created or another holder has it.
    bool Create(const std::string& lockFilePath);

    // Opens an existing lock file and takes the lock. False when the file
    // cannot be opened or the lock is held elsewhere.
    bool TryAcquireExisting(const std::string& lockFilePath);

    bool IsHeld() const { return fd_ >= 0; }
    void Release();

private:
    bool Lock(int fd);
    int fd_ = -1;
};
