#include "WinApi.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace WinApi {

void Sleep(std::int32_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string findOrdinaryFile(const std::string& folder, const std::string& name)
{
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos)
        return {};
    struct stat info {};
    if (::stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return name;
}

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

// Only an ordinary file is opened at all: opening a pipe would wait for a
// writer, and opening a device may do anything. The open does not wait either
// way, and what it opened is checked once more in case the name was replaced
// in between. A writer may make the file first and lock it only then: until
// it has written its first byte under the lock, the file is empty, and an
// empty file is not taken. Its size is looked at under the lock, so a writer
// that holds the lock from before its first byte is never seen half way.
bool probeExclusive(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                 && info.st_size > 0;
    // Closing drops the lock with the descriptor.
    ::close(fd);
    return ok;
}

bool failureLasts(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case ENOEXEC:
    case ELIBBAD:
        return true;
    default:
        return false;
    }
}

} // namespace WinApi
