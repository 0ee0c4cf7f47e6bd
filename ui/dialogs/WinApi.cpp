#include "WinApi.h"

#include <QProcess>
#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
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

std::int64_t startProgram(const std::string& fullPath)
{
    qint64 pid = 0;
    // The argument-list form never splits the program path at blanks.
    if (!QProcess::startDetached(QString::fromUtf8(fullPath), {}, QString(), &pid))
        return 0;
    return pid;
}

namespace {

// A detached child is adopted by init, which may not reap it at once: a
// zombie has ended all the same.
bool isZombie(std::int64_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the command name, which is in parentheses and may
    // itself hold blanks or parentheses.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

} // namespace

bool isProcessRunning(std::int64_t pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    return !isZombie(pid);
}

bool stopProcess(std::int64_t pid)
{
    if (!isProcessRunning(pid))
        return false;
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0)
        return false;
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (isProcessRunning(pid)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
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
