#include "TextFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Lines collect in memory and reach the file in writes of about this size:
// large writes, from a buffer small enough to come from the heap's reused
// memory rather than from fresh pages on every save.
constexpr std::size_t flushSize = 64 * 1024;

// As many links in a row as the system itself follows.
constexpr int maxLinkHops = 40;

// The words that the system gives for an error, with its number.
std::error_code systemWords(int error)
{
    return {error, std::generic_category()};
}

// The file that a save to path replaces: each symbolic link is followed to
// the file it names, also to one that does not exist yet.
std::string fileBehind(const std::string& path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        std::error_code error;
        const auto link = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return current.string();
}

std::string folderOf(const std::string& file)
{
    const auto folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// How a folder answers a file without a name when its file system has no
// such files (vfat, some network file systems).
bool hasNoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// How a folder refuses a new file of the user's.
bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Every temporary name this writer gives begins so, followed by the process
// id and a dot: short enough beside any name, and recognisable.
const std::string temporaryPrefix = ".maze-save.";

std::string temporaryNameStart(const std::string& folder)
{
    return folder + "/" + temporaryPrefix + std::to_string(::getpid()) + ".";
}

// A save killed between making its named temporary file and renaming it
// leaves that file behind. The next save in the folder removes those whose
// process is gone; a save still running in another process keeps its own.
void clearLeftovers(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(temporaryPrefix))
            continue;
        const std::string rest = name.substr(temporaryPrefix.size());
        const auto dot = rest.find('.');
        if (dot == 0 || dot == std::string::npos || rest.find_first_not_of("0123456789") != dot)
            continue;
        const pid_t owner = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

// The mode that a plain create gives a new file: 0666 less the umask. The
// umask can only be read by setting it, so it is set straight back.
mode_t newFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TextFileWriter::TextFileWriter(const std::string& target)
{
    if (target.empty()) {
        fail("no file name was given");
        return;
    }
    target_ = fileBehind(target);
    struct stat former {};
    if (::stat(target_.c_str(), &former) == 0) {
        if (!S_ISREG(former.st_mode)) {
            fail("it is not an ordinary file");
            return;
        }
        // Refused as an open for writing in place would refuse it, although
        // the rename itself only needs the folder to be writable.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(systemWords(errno));
            return;
        }
        replacing_ = true;
        formerMode_ = former.st_mode & 07777;
        formerOwner_ = former.st_uid;
        formerGroup_ = former.st_gid;
    } else if (errno != ENOENT) {
        fail(systemWords(errno));
        return;
    }
    buffer_.reserve(flushSize + flushSize / 2);
    const std::string folder = folderOf(target_);
    if (openBeside(folder))
        return;
    if (hasNoUnnamedFiles(errno) && openNamedBeside(folder))
        return;
    if (refusesNewFiles(errno))
        openInPlace();
    else
        fail(systemWords(errno));
}

TextFileWriter::~TextFileWriter()
{
    discard();
}

// A file without a name (O_TMPFILE) vanishes by itself when the writer or
// its process ends without a commit.
bool TextFileWriter::openBeside(const std::string& folder)
{
    if (!unnamedFilesTried_) {
        errno = EOPNOTSUPP;
        return false;
    }
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    if (replacing_)
        keepOwnerAndMode();
    return true;
}

// Where the file system has no files without a name, the temporary file gets
// a recognisable name at once; a save killed before its commit leaves it,
// and the next save in that folder clears it.
bool TextFileWriter::openNamedBeside(const std::string& folder)
{
    clearLeftovers(folder);
    std::string name = temporaryNameStart(folder) + "XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    namedTemporary_ = name;
    if (replacing_)
        keepOwnerAndMode();
    else if (::fchmod(fd_, newFileMode()) != 0)
        fail(systemWords(errno));
    return true;
}

// The direct-write fallback: the folder takes no temporary file (the user
// may not write it), yet the target itself may be writable, and then writing it in place is the only
// save there is. Everything is held in memory until the commit, so a writer
// that does not commit leaves the target untouched; a failure during the
// commit's writes, though, can leave it cut short. A target that did not
// exist before is removed again unless the commit succeeds.
void TextFileWriter::openInPlace()
{
    const int flags = O_WRONLY | O_CLOEXEC | (replacing_ ? 0 : O_CREAT | O_EXCL);
    fd_ = ::open(target_.c_str(), flags, 0666);
    if (fd_ < 0) {
        fail(systemWords(errno));
        return;
    }
    inPlace_ = true;
    createdTarget_ = !replacing_;
}

void TextFileWriter::keepOwnerAndMode()
{
    // Only root may give the file away; another user keeps at least its
    // group when a member of it, and otherwise the file stays the user's own.
    static_cast<void>(::fchown(fd_, formerOwner_, formerGroup_) == 0
                      || ::fchown(fd_, static_cast<uid_t>(-1), formerGroup_) == 0);
    // After the owner: a change of owner clears the set-ID bits.
    if (::fchmod(fd_, formerMode_) != 0)
        fail(systemWords(errno));
}

bool TextFileWriter::lockExclusive()
{
    return isOpen() && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

bool TextFileWriter::writeLine(std::string_view line)
{
    if (!isOpen() || !failure_.empty())
        return false;
    buffer_.append(line).append("\r\n");
    return inPlace_ || buffer_.size() < flushSize || flush();
}

bool TextFileWriter::flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(systemWords(errno));
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<off_t>(done);
    buffer_.clear();
    return true;
}

bool TextFileWriter::commit()
{
    const bool committed = isOpen() && failure_.empty() && (inPlace_ ? commitInPlace() : publish());
    discard();
    return committed;
}

// The whole file reaches the disk, gets a short fresh name in the target's
// folder (a name made by adding to the target's could pass the limit of a
// name's length) and then replaces the target in one step.
bool TextFileWriter::publish()
{
    if (!flush())
        return false;
    if (::fsync(fd_) != 0)
        return fail(systemWords(errno));
    if (!namedTemporary_.empty())
        return renameOver(namedTemporary_);
    static std::atomic<unsigned> counter{0};
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    std::string name;
    for (;;) {
        name = temporaryNameStart(folderOf(target_)) + std::to_string(counter++);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        if (errno != EEXIST)
            return fail(systemWords(errno));
    }
    return renameOver(name);
}

bool TextFileWriter::renameOver(const std::string& temporary)
{
    if (::rename(temporary.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        namedTemporary_.clear();
        return fail(systemWords(error));
    }
    namedTemporary_.clear();
    return true;
}

bool TextFileWriter::commitInPlace()
{
    if (!flush())
        return false;
    if (::ftruncate(fd_, written_) != 0 || ::fsync(fd_) != 0)
        return fail(systemWords(errno));
    createdTarget_ = false;
    return true;
}

bool TextFileWriter::fail(std::string words)
{
    if (failure_.empty())
        failure_ = std::move(words);
    return false;
}

bool TextFileWriter::fail(std::error_code error)
{
    if (failure_.empty())
        failureCode_ = error.value();
    return fail(error.message());
}

void TextFileWriter::discard()
{
    if (fd_ < 0)
        return;
    // After a commit the file is complete on disk under its name: the close
    // can no longer undo the save, so its result does not count.
    ::close(fd_);
    fd_ = -1;
    if (createdTarget_)
        ::unlink(target_.c_str());
    createdTarget_ = false;
    if (!namedTemporary_.empty())
        ::unlink(namedTemporary_.c_str());
    namedTemporary_.clear();
}
