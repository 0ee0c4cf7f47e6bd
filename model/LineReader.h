#pragma once

#include <fstream>
#include <string>

// Reads a text file line by line as the maze files define lines: a carriage
// return, or a carriage return and a line feed, ends a line; a lone line feed
// is an ordinary character; the last line needs no end. Bytes pass unchanged.
class LineReader {
public:
    explicit LineReader(const std::string& fileName);

    bool isOpen() const { return in_.is_open(); }
    bool atEnd();
    // False at the end of the file, when no line is left.
    bool readLine(std::string& line);
    void close() { in_.close(); }

private:
    std::ifstream in_;
};
