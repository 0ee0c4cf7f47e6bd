#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// Reads a text file line by line as the maze files define lines: a carriage
// return, or a carriage return and a line feed, ends a line; a lone line feed
// is an ordinary character; the last line needs no end. Bytes pass unchanged.
//
// Only an ordinary file is read, and opening never waits (a pipe, a device or
// a folder is refused). A line longer than any the formats can use, more
// bytes than the reader was given as its bound, and a read error, end the
// reading as a failure; failure() says why in plain words.
class LineReader {
public:
    static constexpr std::size_t maxLineLength = 64 * 1024;
    static constexpr std::uint64_t noByteBound = std::numeric_limits<std::uint64_t>::max();

    // The bound counts the bytes as they are read, so a file that goes on
    // growing while it is read is stopped at it too.
    explicit LineReader(const std::string& fileName, std::uint64_t maxBytes = noByteBound);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False at the end of the file, when no line is left, and after a failure.
    bool readLine(std::string& line);
    // The same, without a copy: the line stays valid until the next read.
    bool readLine(std::string_view& line);
    // The file could not be opened, or its reading stopped before its end.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // The lines read so far; the number of the last one read. 64 bits: a
    // file of more than 2^31 lines is counted, not overflowed.
    std::int64_t lineNumber() const { return lineNumber_; }
    // "line N" for the last line read, as the failure words name it.
    std::string lineName() const { return "line " + std::to_string(lineNumber_); }
    // A line read so far held a line feed: the file's lines most likely end
    // in a line feed alone, which does not end a line here.
    bool sawLineFeed() const { return sawLineFeed_; }

private:
    bool hasMore();
    bool gatherLongLine(std::string_view& line);
    bool endLine(std::string_view& line, std::string_view text);
    bool refill();
    bool failLongLine();
    bool failTooLarge();
    bool fail(std::string words);

    int fd_ = -1;
    std::uint64_t maxBytes_;
    std::uint64_t bytesRead_ = 0;
    std::vector<char> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // The last line ended in a carriage return: a line feed that follows
    // belongs to it.
    bool lineFeedEndsLastLine_ = false;
    std::int64_t lineNumber_ = 0;
    bool sawLineFeed_ = false;
    // A line that goes on past the end of the block is gathered here.
    std::string longLine_;
    std::string failure_;
};
