#include "ChildProcess.h"

#include "ChildReaper.h"
#include "WinApi.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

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

// A program still running is handed to ChildReaper, which drains and reaps
// it while it runs on; nothing here waits for it.
ChildProcess::~ChildProcess()
{
    clear();
}

void ChildProcess::clear()
{
    release();
    errors_.close();
    pid_ = 0;
    ended_ = false;
    startFailure_.clear();
    cannotRun_ = false;
}

bool ChildProcess::start(const std::string& fullPath)
{
    clear();
    // Programs released before that have ended since are reaped here at the
    // latest, also where no thread could be made to wait for them.
    ChildReaper::instance().sweep();
    // Without a pipe to spare the program still runs, its messages then
    // going where ours go.
    const bool withPipe = errors_.open();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withPipe)
        posix_spawn_file_actions_adddup2(&actions, errors_.writeEnd(), STDERR_FILENO);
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
    errors_.closeWriteEnd();
    if (error != 0) {
        errors_.close();
        startFailure_ = std::strerror(error);
        // The program is missing or cannot be executed: this will not change
        // by itself in the seconds a caller may keep trying. Other failures
        // (no memory or processes to spare, the file being written just now)
        // may pass.
        cannotRun_ = WinApi::failureLasts(error);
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

void ChildProcess::drainFor(std::int32_t milliseconds)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto left = ceil<std::chrono::milliseconds>(deadline - steady_clock::now()); left.count() > 0;
         left = ceil<std::chrono::milliseconds>(deadline - steady_clock::now())) {
        if (!errors_.isOpen()) {
            std::this_thread::sleep_for(left);
            return;
        }
        pollfd pipe {errors_.readEnd(), POLLIN, 0};
        if (::poll(&pipe, 1, static_cast<int>(left.count())) > 0)
            errors_.drain();
    }
}

// Until the started process is reaped its id stays taken, so both signals
// reach this group and no other, even when that process has already ended.
// Its words are taken in to the end, so that the last of them are there.
void ChildProcess::stop(int graceMs)
{
    if (!owned_)
        return;
    const auto group = static_cast<pid_t>(-pid_);
    ::kill(group, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    while (!hasEnded() && std::chrono::steady_clock::now() < deadline)
        drainFor(10);
    ::kill(group, SIGKILL);
    reap();
    errors_.close();
}

// A program may run on after it has done its work. What it writes to
// standard error from then on is no longer looked at, but still taken in, so
// that it never stalls on it, and its end is waited for: ChildReaper does
// both, for every such program, while the tail said so far stays here. The
// pipe goes along also after the end of the process itself, since a worker
// that it started may still hold it.
void ChildProcess::release()
{
    if (!owned_)
        return;
    const bool ended = hasEnded();
    if (ended)
        reap();
    owned_ = false;
    errors_.drain();
    if (!ended || errors_.isOpen())
        ChildReaper::instance().adopt(ended ? 0 : pid_, errors_.handOver());
}

void ChildProcess::reap()
{
    waitFor(pid_);
    owned_ = false;
    ended_ = true;
}

std::string ChildProcess::lastErrorLines(int count) const
{
    if (count <= 0)
        return {};
    std::string_view text = withoutTrailingBlanks(errors_.tail());
    // A tail that begins inside a line shows that line only when it is all
    // there is.
    if (errors_.cut() && text.find('\n') != std::string_view::npos)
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
