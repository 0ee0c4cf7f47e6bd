#pragma once

#include <string>

// An exclusive lock on a folder, held from lock() until unlock() or the
// lock's end: a flock on the folder itself, which every program that takes
// the same lock respects, here or in another process. Never waits.
class FolderLock {
public:
    enum class Result {
        locked,
        heldElsewhere, // another holder has it now
        unavailable,   // the folder cannot be opened, or its file system keeps no locks
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Result lock(const std::string& folder);
    void unlock();

private:
    int fd_ = -1;
};
