#pragma once

#include <cstdio>
#include <string>

// Writes a text file whose lines end in CR LF without ever leaving a half
// written file behind: the lines go to a temporary file in the target's
// folder, which commit() renames over the target once all of it is on disk.
// A writer destroyed without a successful commit removes its temporary file
// and leaves the target as it was.
class TextFileWriter {
public:
    explicit TextFileWriter(const std::string& target);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Takes an exclusive flock on the temporary file without waiting. The
    // lock moves with the file to the target's name and holds until commit()
    // has renamed and closed it, so a reader that locks the target waits for
    // the writer to let go of it.
    bool lockExclusive();
    bool writeLine(const std::string& line);
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
