#include "WinApi.h"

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
// in between.
bool probeExclusive(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Closing drops the lock with the descriptor.
    ::close(fd);
    return ok;
}

} // namespace WinApi
