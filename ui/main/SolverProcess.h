#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QProcess;
class QSocketNotifier;

// The outside solver, started by the solve and answered for until it is over.
// It runs in a process group of its own, so that stopping it reaches whatever
// it started in turn. Its standard input and output are the null device: it
// can neither wait for our input nor fill whatever our output goes to. Its
// standard error comes through a pipe of our own, of which every look at the
// solver reads a bounded part and keeps only the last, so that its last
// words can be shown however much and however fast it says.
//
// No thread of our own: the waits read the pipe, and a solver left running
// after its answer is served by the event loop until it ends or until the
// next solve stops it.
class SolverProcess {
public:
    // How much of the end of the solver's standard error is kept.
    static constexpr qsizetype tailBytes = 64 * 1024;

    SolverProcess();
    // A solver still running is left to run on, as release() leaves it.
    ~SolverProcess();
    SolverProcess(const SolverProcess&) = delete;
    SolverProcess& operator=(const SolverProcess&) = delete;

    // Starts the program at fullPath (taken whole and byte for byte, never
    // split at blanks, no shell between) with no arguments, in the current
    // working folder, and returns once it runs or could not start. A solver
    // of an earlier start that still runs is released first. False when it
    // could not start; startFailure() then says why.
    bool start(const std::string& fullPath);
    // After a failed start: the system's reason, or which interpreter that
    // the program names cannot be run; and whether trying again cannot help
    // (the program is missing or cannot be run at all).
    const QString& startFailure() const { return startFailure_; }
    bool cannotRun() const { return cannotRun_; }

    // The started process's id, which is also its group's id; 0 when the
    // last start failed or nothing was started.
    std::int64_t pid() const { return pid_; }

    // True once the started process itself has ended (or was released).
    // Takes in a bounded part of what the solver wrote meanwhile.
    bool hasEnded();

    // How the started process ended, as a sentence ("It exited with status
    // 3.", "It was ended by signal 11 (Segmentation fault)."); empty while
    // it runs or when nothing was started.
    const QString& howItEnded() const { return howItEnded_; }

    // Waits so many milliseconds, taking in meanwhile whatever the solver
    // writes to its standard error, so that it never stalls on a full pipe
    // while the caller waits for it, and noting the solver's end as soon as
    // it comes. A plain wait when there is no solver to listen to; a
    // negative or zero time returns at once.
    void drainFor(std::int32_t milliseconds);

    // Ends the solver with its whole group: a polite SIGTERM to every member,
    // up to graceMs for the started process to end, then SIGKILL to whatever
    // of the group is left and to the started process itself, which may have
    // left its group. Returns within about graceMs and a second however the
    // solver behaves.
    void stop(int graceMs = 500);

    // Leaves the solver to run on, answering no longer for it: what it still
    // writes to standard error is read and dropped by the event loop, and it
    // is forgotten once it has ended. The words kept so far stay here.
    void release();

    // Stops, as stop() does, every solver of this program that was released
    // and still runs, so that none of them can answer a later solve.
    static void stopReleased();

    // The last `count` lines (at most) of what was taken in of the solver's
    // standard error, made readable (see SolverWords::readableLines) and
    // joined by line feeds. Blank lines at the end are left out.
    QString lastErrorLines(int count) const;

private:
    bool failStart(int error);
    QString interpreterFailure(const std::string& fullPath, int error) const;
    void releaseToEventLoop();
    void takeOver(SolverProcess& other);
    void listenWhileReleased();
    void stopListening();
    void takeInErrors();
    void takeInErrorsWhileReleased();
    void keep(const QByteArray& bytes);
    void noteEnd();
    bool waitForEnd(int milliseconds);
    void reap(int milliseconds);
    void closePipes();
    void clear();

    std::unique_ptr<QProcess> process_;
    std::int64_t pid_ = 0;
    int errors_ = -1;   // the read end of the solver's standard error
    int endFd_ = -1;    // readable once the started process has ended
    bool ended_ = false;
    QString howItEnded_;
    std::unique_ptr<QSocketNotifier> errorsNotifier_; // only while released
    QString startFailure_;
    bool cannotRun_ = false;
    QByteArray tail_;
    bool cut_ = false; // more came before the tail than it holds
};
