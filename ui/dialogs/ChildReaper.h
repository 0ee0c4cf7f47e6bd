#pragma once

#include "ErrorPipe.h"

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Answers for the programs that were left to run on after they had done
// their work: one thread for all of them, made when the first is handed
// over and ended when none is left, drops whatever they write to standard
// error, so that none stalls on a full pipe, and reaps each once it has
// ended. Where no thread can be made, the programs wait for the next sweep()
// (the next start runs one): until then one that writes much stalls, and one
// that has ended stays a zombie; nothing is lost and the program goes on.
class ChildReaper {
public:
    static ChildReaper& instance();

    // Takes over a started process (0: reaped already) and our end of its
    // standard error, which may outlive it in the hands of its own children.
    void adopt(std::int64_t pid, ErrorPipe errors);

    // Without waiting: drains the pipes and reaps the processes that have
    // ended, unless the thread is doing so.
    void sweep();

    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

private:
    ChildReaper() = default;
    ~ChildReaper();

    struct Child {
        std::int64_t pid; // 0 once reaped
        ErrorPipe errors;
    };

    void serve();
    void sweepLocked();

    std::mutex mutex_;
    std::vector<Child> children_;
    std::thread thread_;
    bool serving_ = false;
    bool ending_ = false;
};
