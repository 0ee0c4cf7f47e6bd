#include "TextFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <string>
#include <unistd.h>

namespace {

std::string temporaryNameBeside(const std::string& target)
{
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

TextFileWriter::TextFileWriter(const std::string& target)
    : target_(target)
{
    if (target.empty())
        return;
    temporary_ = temporaryNameBeside(target);
    // 0666 less the umask, as a plain create would give the target.
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(temporary_.c_str());
    }
}

TextFileWriter::~TextFileWriter()
{
    discard();
}

bool TextFileWriter::writeLine(const std::string& line)
{
    if (!file_ || failed_)
        return false;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()
        || std::fwrite("\r\n", 1, 2, file_) != 2)
        failed_ = true;
    return !failed_;
}

bool TextFileWriter::commit()
{
    if (!file_ || failed_) {
        discard();
        return false;
    }
    const bool written = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    // Renamed while still open, so that a lock taken on it is still held
    // when the file appears under the target's name.
    const bool renamed = written && std::rename(temporary_.c_str(), target_.c_str()) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!renamed) {
        ::unlink(temporary_.c_str());
        return false;
    }
    return closed;
}

bool TextFileWriter::lockExclusive()
{
    return file_ && ::flock(::fileno(file_), LOCK_EX | LOCK_NB) == 0;
}

void TextFileWriter::discard()
{
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temporary_.c_str());
}
