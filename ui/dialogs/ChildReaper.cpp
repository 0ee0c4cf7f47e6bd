#include "ChildReaper.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <system_error>

namespace {

// The end of a process shows in no descriptor, so the thread looks for it
// at this pace, also when none of the pipes has anything to take in.
constexpr int roundMs = 100;

} // namespace

ChildReaper& ChildReaper::instance()
{
    static ChildReaper reaper;
    return reaper;
}

// At the program's end the thread is stopped and what has ended is reaped;
// nothing waits for a program that still runs. That one runs on: when this
// process ends, init takes it over and reaps it in its time, and our end of
// its standard error closes with us, so whatever it writes there afterwards
// fails (SIGPIPE ends it, unless it ignores that signal).
ChildReaper::~ChildReaper()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    if (thread_.joinable())
        thread_.join();
    sweepLocked();
}

void ChildReaper::adopt(std::int64_t pid, ErrorPipe errors)
{
    std::lock_guard lock(mutex_);
    children_.push_back({pid, std::move(errors)});
    if (serving_ || ending_)
        return;
    // A thread from before has ended, or is about to: it let go of the lock
    // for the last time when it stopped serving.
    if (thread_.joinable())
        thread_.join();
    try {
        thread_ = std::thread(&ChildReaper::serve, this);
        serving_ = true;
    } catch (const std::system_error&) {
        // No thread to spare, such as at a limit of processes: the next
        // sweep() takes care of them, and the next adoption tries again.
    }
}

void ChildReaper::sweep()
{
    std::lock_guard lock(mutex_);
    if (!serving_)
        sweepLocked();
}

void ChildReaper::serve()
{
    std::vector<pollfd> pipes;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            sweepLocked();
            if (children_.empty() || ending_) {
                serving_ = false;
                return;
            }
            pipes.clear();
            for (const Child& child : children_) {
                if (child.errors.isOpen())
                    pipes.push_back({child.errors.readEnd(), POLLIN, 0});
            }
        }
        ::poll(pipes.data(), pipes.size(), roundMs);
    }
}

void ChildReaper::sweepLocked()
{
    for (Child& child : children_) {
        child.errors.drain();
        if (child.pid == 0)
            continue;
        const pid_t result = ::waitpid(static_cast<pid_t>(child.pid), nullptr, WNOHANG);
        if (result == child.pid || (result < 0 && errno == ECHILD))
            child.pid = 0;
    }
    std::erase_if(children_, [](const Child& child) { return child.pid == 0 && !child.errors.isOpen(); });
}
