#pragma once

#include <cstddef>
#include <string>

// Our end of the pipe that a started program writes its standard error into,
// and the last part of what came through it. However much the program says,
// no more than tailBytes of it is held; and whoever drains the pipe often
// enough keeps the program from stalling on a full pipe.
class ErrorPipe {
public:
    // How much of the end of what came is kept.
    static constexpr std::size_t tailBytes = 64 * 1024;

    ErrorPipe() = default;
    ~ErrorPipe();
    ErrorPipe(ErrorPipe&& other) noexcept;
    ErrorPipe& operator=(ErrorPipe&& other) noexcept;
    ErrorPipe(const ErrorPipe&) = delete;
    ErrorPipe& operator=(const ErrorPipe&) = delete;

    // Makes a new pipe in place of this one, with an empty tail. Both ends
    // are closed on exec: a started program gets the write end only where it
    // is made its standard error. False when the system has no pipe to spare.
    bool open();
    // The end to give the program; -1 once closed, or without a pipe.
    int writeEnd() const { return write_; }
    // Once the program holds its copy: ours would keep the pipe from ending.
    void closeWriteEnd();

    bool isOpen() const { return read_ >= 0; }
    int readEnd() const { return read_; }

    // Takes in what the pipe holds now, without waiting, and keeps the tail.
    // Our end is closed once every writer has closed theirs. One call takes
    // in a bounded amount, so a program that writes without pause cannot
    // hold the caller here.
    void drain();
    // Drains, then lets go of the pipe; the tail stays.
    void close();

    // A pipe of its own for what comes from now on, which keeps nothing of
    // it; this one keeps its tail and no longer has a pipe.
    ErrorPipe handOver();

    // The last part of what came, at most tailBytes.
    const std::string& tail() const { return tail_; }
    // Whether more came before the tail than the tail holds.
    bool cut() const { return cut_; }

private:
    void keep(const char* bytes, std::size_t count);
    void closeEnds();

    int read_ = -1;
    int write_ = -1;
    std::size_t keep_ = tailBytes;
    std::string tail_;
    bool cut_ = false;
};
