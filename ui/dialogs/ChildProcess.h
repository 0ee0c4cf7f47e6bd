#pragma once

#include "ErrorPipe.h"

#include <cstdint>
#include <string>

// A program that this process starts and answers for until it is over. It
// runs in a process group of its own, so that stopping it reaches whatever it
// started in turn. Its standard error comes to us through a pipe, of which
// only the last part is kept (ErrorPipe), so that its last words can be
// shown however much it says. Every start is reaped: by stop(), or by
// release(), which the next start and the destructor call.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program at fullPath (taken whole, never split at blanks, no
    // shell between) with no arguments, in the current working folder, and
    // returns at once. False when it could not start; startFailure() then
    // says why.
    bool start(const std::string& fullPath);
    // After a failed start: the system's reason, and whether trying again
    // cannot help (the program is missing or cannot be run at all).
    const std::string& startFailure() const { return startFailure_; }
    bool cannotRun() const { return cannotRun_; }

    // The started process's id, which is also its group's id; 0 when the
    // last start failed or nothing was started.
    std::int64_t pid() const { return pid_; }

    // True once the started process itself has ended. It is not reaped here,
    // so its id cannot name another group before stop() has run.
    bool hasEnded();

    // Waits so many milliseconds, taking in meanwhile whatever the process
    // writes to its standard error, so that it never stalls on a full pipe
    // while the caller waits for it. A plain wait when there is nothing to
    // take in; a negative or zero time returns at once.
    void drainFor(std::int32_t milliseconds);

    // Ends the whole group: a polite SIGTERM to every member, up to graceMs
    // for the started process to end, then SIGKILL to whatever of the group
    // is left; then reaps the started process.
    void stop(int graceMs = 500);

    // Leaves the process to run on, answering no longer for it: it is reaped
    // at once when it has ended; else ChildReaper drains its standard error
    // and reaps it whenever it ends.
    void release();

    // The last `count` lines (at most) of what was taken in of the process's
    // standard error (by drainFor(), stop() and release()), without their
    // line ends, joined by line feeds.
    std::string lastErrorLines(int count) const;

private:
    void clear();
    void reap();

    std::int64_t pid_ = 0;
    bool owned_ = false; // started, and neither reaped nor released yet
    bool ended_ = false;
    std::string startFailure_;
    bool cannotRun_ = false;
    ErrorPipe errors_;
};
