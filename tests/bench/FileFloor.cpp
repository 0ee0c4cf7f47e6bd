/*
 * Gives the benchmarks floors to compare the model's file code with. These are plain POSIX reads
 * in one reused 64 KiB block or into one buffer of the file's size, a stdio read into a string,
 * and a write to a side file that is fsynced and renamed over the target. Each POSIX loop retries
 * a call that EINTR interrupted.
 */
#include "FileFloor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t blockSize = 64 * 1024;

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 counts as failure, so the loop cannot spin forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

long long readSameBytes(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::vector<char> block(blockSize);
    long long total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A read error replaces the count with -1, and a return of 0 marks the end of the file.
        if (n < 0)
            total = -1;
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    return total;
}

long long readWholeFile(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    long long total = ::fstat(fd, &info) == 0 ? 0 : -1;
    // When fstat fails, the buffer is empty and the loop is skipped, so the result is -1. An empty
    // file gives 0.
    std::vector<char> bytes(total == 0 ? static_cast<std::size_t>(info.st_size) : 0);
    while (total >= 0 && static_cast<std::size_t>(total) < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + total, bytes.size() - static_cast<std::size_t>(total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A file that shrank since fstat ends early with the bytes read so far.
            total = n < 0 ? -1 : total;
            break;
        }
        total += n;
    }
    ::close(fd);
    return total;
}

std::string wholeFile(const std::string& file)
{
    std::string bytes;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char block[blockSize];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, in)) > 0)
            bytes.append(block, n);
        std::fclose(in);
    }
    return bytes;
}

bool replaceDurably(const std::string& file, const std::string& bytes)
{
    const std::string temporary = file + ".floor";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // fsync before rename puts the bytes on disk before the name points at them.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    return written && ::rename(temporary.c_str(), file.c_str()) == 0;
}
