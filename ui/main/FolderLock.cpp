#include "FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock()
{
    unlock();
}

// Opened without being inherited: a program started while the lock is held
// must not keep it after its holder has let go.
FolderLock::Result FolderLock::lock(const std::string& folder)
{
    unlock();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Result::unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return Result::locked;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Result::heldElsewhere : Result::unavailable;
}

void FolderLock::unlock()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}
