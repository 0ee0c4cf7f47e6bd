#include "PrivateDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long a server may take to start listening before it is given up.
constexpr int readyTimeoutMs = 10000;

std::string displayName(int number)
{
    std::string name = ":";
    name += std::to_string(number);
    return name;
}

bool pathExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// A running X server leaves its lock file and its socket; either one means
// the number belongs to someone else.
bool displayTaken(int number)
{
    const std::string n = std::to_string(number);
    return pathExists("/tmp/.X" + n + "-lock") || pathExists("/tmp/.X11-unix/X" + n);
}

// Reads the server's ready line: it writes its display number there once it
// listens, and closes the pipe without a word when it cannot.
bool waitForReadyLine(int fd)
{
    std::string line;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, readyTimeoutMs);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (c == '\n')
            return !line.empty();
        line += c;
    }
}

[[noreturn]] void execServer(int number, int readyFd)
{
    // The server ends with the benchmark program, also when that one dies.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
    }
    const std::string display = displayName(number);
    const std::string fd = std::to_string(readyFd);
    ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-displayfd",
             fd.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

} // namespace

PrivateDisplay::~PrivateDisplay()
{
    end();
}

bool PrivateDisplay::start(int first, int last)
{
    for (int number = first; number <= last; ++number) {
        if (displayTaken(number))
            continue;
        if (startOn(number)) {
            number_ = number;
            return true;
        }
        if (!failure_.empty())
            return false;
    }
    if (failure_.empty())
        failure_ = "no free display number from " + std::to_string(first) + " to " + std::to_string(last);
    return false;
}

bool PrivateDisplay::startOn(int number)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "no pipe for the X server's ready line";
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        failure_ = "the X server could not be started";
        return false;
    }
    if (child == 0) {
        ::close(ends[0]);
        ::fcntl(ends[1], F_SETFD, 0);
        execServer(number, ends[1]);
    }
    ::close(ends[1]);
    pid_ = child;
    const bool ready = waitForReadyLine(ends[0]);
    ::close(ends[0]);
    if (ready)
        return true;

    // Exit code 127: there is no Xvfb to run; any other end means the number
    // was taken between the look and the start, and the next one is tried.
    const int status = end();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        failure_ = "Xvfb is not installed";
    return false;
}

int PrivateDisplay::end()
{
    if (pid_ <= 0)
        return 0;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        ::kill(pid_, SIGTERM);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = 0;
    return status;
}

std::string PrivateDisplay::name() const
{
    return number_ < 0 ? std::string() : displayName(number_);
}
