#include "ErrorPipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// One read takes a pipe's whole default fill; one drain() at most this many
// reads.
constexpr std::size_t chunkBytes = 64 * 1024;
constexpr int readsPerDrain = 16;

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ErrorPipe::~ErrorPipe()
{
    closeEnds();
}

ErrorPipe::ErrorPipe(ErrorPipe&& other) noexcept
    : read_(std::exchange(other.read_, -1))
    , write_(std::exchange(other.write_, -1))
    , keep_(other.keep_)
    , tail_(std::move(other.tail_))
    , cut_(other.cut_)
{
}

ErrorPipe& ErrorPipe::operator=(ErrorPipe&& other) noexcept
{
    if (this != &other) {
        closeEnds();
        read_ = std::exchange(other.read_, -1);
        write_ = std::exchange(other.write_, -1);
        keep_ = other.keep_;
        tail_ = std::move(other.tail_);
        cut_ = other.cut_;
    }
    return *this;
}

// Only our end waits without blocking: the program's end blocks as a
// standard error usually does, so a full pipe holds it up instead of failing
// its writes.
bool ErrorPipe::open()
{
    closeEnds();
    tail_.clear();
    cut_ = false;
    keep_ = tailBytes;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    read_ = ends[0];
    write_ = ends[1];
    ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    return true;
}

void ErrorPipe::closeWriteEnd()
{
    closeFd(write_);
}

void ErrorPipe::drain()
{
    if (read_ < 0)
        return;
    char chunk[chunkBytes];
    for (int reads = 0; reads < readsPerDrain; ++reads) {
        const ssize_t got = ::read(read_, chunk, sizeof chunk);
        if (got > 0) {
            keep(chunk, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Every writer has let go of the pipe (or reading it failed): nothing
        // more can come.
        closeFd(read_);
        return;
    }
}

void ErrorPipe::close()
{
    drain();
    closeEnds();
}

ErrorPipe ErrorPipe::handOver()
{
    ErrorPipe rest;
    rest.read_ = std::exchange(read_, -1);
    rest.write_ = std::exchange(write_, -1);
    rest.keep_ = 0;
    return rest;
}

void ErrorPipe::keep(const char* bytes, std::size_t count)
{
    if (keep_ == 0)
        return;
    tail_.append(bytes, count);
    if (tail_.size() > keep_) {
        tail_.erase(0, tail_.size() - keep_);
        cut_ = true;
    }
}

void ErrorPipe::closeEnds()
{
    closeFd(read_);
    closeFd(write_);
}
