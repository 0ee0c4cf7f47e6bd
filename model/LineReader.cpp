#include "LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large reads: a 255 by 255 maze file is read in a few of them. A line that
// lies whole in one block is within the bound; only a gathered one can pass it.
constexpr std::size_t blockSize = 64 * 1024;
static_assert(blockSize <= LineReader::maxLineLength);

} // namespace

// O_NONBLOCK keeps the open of a pipe without a writer from waiting; once
// fstat has shown an ordinary file, reads never wait anyway.
LineReader::LineReader(const std::string& fileName, std::uint64_t maxBytes)
    : maxBytes_(maxBytes)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail("it is not an ordinary file");
        return;
    }
    fd_ = fd;
    block_.resize(blockSize);
}

LineReader::~LineReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LineReader::readLine(std::string& line)
{
    std::string_view text;
    const bool read = readLine(text);
    line.assign(text);
    return read;
}

// Most lines lie whole in the block and are handed out where they stand.
bool LineReader::readLine(std::string_view& line)
{
    line = {};
    if (!hasMore())
        return false;
    const char* start = block_.data() + begin_;
    const auto* cr = static_cast<const char*>(std::memchr(start, '\r', end_ - begin_));
    if (!cr)
        return gatherLongLine(line);
    const auto take = static_cast<std::size_t>(cr - start);
    begin_ += take + 1;
    lineFeedEndsLastLine_ = true;
    return endLine(line, {start, take});
}

bool LineReader::gatherLongLine(std::string_view& line)
{
    longLine_.clear();
    for (;;) {
        const char* start = block_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', available));
        const std::size_t take = cr ? static_cast<std::size_t>(cr - start) : available;
        if (longLine_.size() + take > maxLineLength) {
            sawLineFeed_ = sawLineFeed_ || longLine_.find('\n') != std::string::npos
                        || std::memchr(start, '\n', take) != nullptr;
            return failLongLine();
        }
        longLine_.append(start, take);
        begin_ += take;
        if (cr) {
            ++begin_;
            lineFeedEndsLastLine_ = true;
            break;
        }
        if (!refill()) {
            if (failed())
                return false;
            break; // the last line needs no end
        }
    }
    return endLine(line, longLine_);
}

bool LineReader::endLine(std::string_view& line, std::string_view text)
{
    line = text;
    sawLineFeed_ = sawLineFeed_ || text.find('\n') != std::string_view::npos;
    ++lineNumber_;
    return true;
}

// True when a byte of a further line waits in the block.
bool LineReader::hasMore()
{
    if (failed())
        return false;
    for (;;) {
        if (begin_ == end_ && !refill())
            return false;
        if (!lineFeedEndsLastLine_)
            return true;
        lineFeedEndsLastLine_ = false;
        if (block_[begin_] == '\n')
            ++begin_;
    }
}

// False at the end of the file and on a failure.
bool LineReader::refill()
{
    if (fd_ < 0 || failed())
        return false;
    ssize_t n = 0;
    do
        n = ::read(fd_, block_.data(), block_.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return fail(std::strerror(errno));
    bytesRead_ += static_cast<std::uint64_t>(n);
    if (bytesRead_ > maxBytes_)
        return failTooLarge();
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    return n > 0;
}

bool LineReader::failLongLine()
{
    return fail("line " + std::to_string(lineNumber_ + 1) + " is longer than " + std::to_string(maxLineLength)
                + " bytes");
}

// A bound of whole MiB is named in MiB.
bool LineReader::failTooLarge()
{
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    const std::string size = maxBytes_ % mebibyte == 0 ? std::to_string(maxBytes_ / mebibyte) + " MiB"
                                                       : std::to_string(maxBytes_) + " bytes";
    return fail("the file is larger than " + size);
}

bool LineReader::fail(std::string words)
{
    if (failure_.empty())
        failure_ = std::move(words);
    return false;
}
