#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How much of the end of the standard error is looked at for its last lines.
constexpr off_t errorTailBytes = 8192;

// The program is missing or cannot be executed: this will not change by itself in
// the seconds a caller may keep trying. Other failures (no memory or
// processes to spare, the file being written just now) may pass.
bool meansCannotRun(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case ENOEXEC:
    case ELOOP:
    case ENAMETOOLONG:
    case EISDIR:
    case ELIBBAD:
        return true;
    default:
        return false;
    }
}

void waitFor(std::int64_t pid)
{
    while (::waitpid(static_cast<pid_t>(pid), nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    const auto last = text.find_last_not_of(" \t\r\n");
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

} // namespace

ChildProcess::~ChildProcess()
{
    clear();
}

void ChildProcess::clear()
{
    release();
    if (errors_)
        std::fclose(errors_);
    errors_ = nullptr;
    pid_ = 0;
    ended_ = false;
    startFailure_.clear();
    cannotRun_ = false;
}

bool ChildProcess::start(const std::string& fullPath)
{
    clear();
    // Without a temporary folder the program still runs, its messages then
    // going where ours go.
    errors_ = std::tmpfile();
    if (errors_)
        ::fcntl(::fileno(errors_), F_SETFD, FD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errors_)
        posix_spawn_file_actions_adddup2(&actions, ::fileno(errors_), STDERR_FILENO);
    // Its own group; and signals as a freshly started program has them, so
    // that nothing this process ignores or blocks keeps the polite signal
    // of stop() from reaching it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* arguments[] = {const_cast<char*>(fullPath.c_str()), nullptr};
    pid_t pid = 0;
    // The C library reports a failed exec as the result, so a missing or
    // unrunnable program fails here rather than in the new process.
    const int error = ::posix_spawn(&pid, fullPath.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        startFailure_ = std::strerror(error);
        cannotRun_ = meansCannotRun(error);
        return false;
    }
    pid_ = pid;
    owned_ = true;
    return true;
}

bool ChildProcess::hasEnded()
{
    if (owned_ && !ended_) {
        siginfo_t info {};
        const int result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
        ended_ = result == 0 ? info.si_pid != 0 : errno == ECHILD;
    }
    return ended_;
}

// Until the started process is reaped its id stays taken, so both signals
// reach this group and no other, even when that process has already ended.
void ChildProcess::stop(int graceMs)
{
    if (!owned_)
        return;
    const auto group = static_cast<pid_t>(-pid_);
    ::kill(group, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!hasEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(group, SIGKILL);
    reap();
}

// A program may run on after it has done its work, and nothing then waits
// for its end: a thread of its own waits for this one process, so it never
// lingers as a zombie, and it waits for no other child of this process.
void ChildProcess::release()
{
    if (!owned_)
        return;
    if (hasEnded()) {
        reap();
        return;
    }
    owned_ = false;
    std::thread([pid = pid_] { waitFor(pid); }).detach();
}

void ChildProcess::reap()
{
    waitFor(pid_);
    owned_ = false;
    ended_ = true;
}

std::string ChildProcess::lastErrorLines(int count) const
{
    if (!errors_ || count <= 0)
        return {};
    const int fd = ::fileno(errors_);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return {};
    const off_t from = std::max<off_t>(0, info.st_size - errorTailBytes);
    std::string tail(static_cast<std::size_t>(info.st_size - from), '\0');
    const ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
    tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);

    std::string_view text = withoutTrailingBlanks(tail);
    // A tail that begins inside a line shows that line only when it is all
    // there is.
    if (from > 0 && text.find('\n') != std::string_view::npos)
        text.remove_prefix(text.find('\n') + 1);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    const std::size_t first = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0;
    std::string joined;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}
