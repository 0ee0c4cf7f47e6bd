#pragma once

#include <string>
#include <sys/types.h>

// A virtual X display of the benchmark program's own (Xvfb), so that painting
// can be measured on the xcb platform as a user's window is painted, without
// sharing a display with anything else. It is started before the application
// object connects to it and ended, by its process id, when this object goes.
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay();

    // Starts Xvfb on the first display number from `first` to `last` that no
    // other X server holds, and returns once the server accepts clients.
    bool start(int first = 150, int last = 199);

    // ":150" and the like; empty until start() succeeded.
    std::string name() const;
    // What went wrong when start() failed.
    const std::string& failure() const { return failure_; }

private:
    // The server's answer on its ready pipe: true once it listens, false when
    // it ended first (the number was taken after all) or never answered.
    bool startOn(int number);
    // Ends the server and gives its wait status.
    int end();

    pid_t pid_ = 0;
    int number_ = -1;
    std::string failure_;
};
