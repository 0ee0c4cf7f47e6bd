#include "TextFileWriter.h"

#include "KeptAttributes.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// Lines collect in memory and reach the file in writes of about this size:
// large writes, from a buffer small enough to come from the heap's reused
// memory rather than from fresh pages on every save.
constexpr std::size_t flushSize = 64 * 1024;

// As many links in a row as the system itself follows.
constexpr int maxLinkHops = 40;

// How long a save in place waits for another program's save of the same
// file to let go. Such a save holds the file for the milliseconds of its
// writing and fsync, so a crowd of them passes well within it; a lock held
// longer belongs to a program that is not about to let go (one that keeps
// the file locked, or is stopped), and the user is better told so than kept
// waiting, with the window still, for good.
constexpr std::chrono::milliseconds longestWaitForAnotherSave{5000};

// How often a save in place looks again whether the other save has let go:
// often enough to add little to the wait, seldom enough to cost nothing.
constexpr std::chrono::milliseconds lockRetryInterval{5};

// The system's error, which carries its number and its words.
std::error_code systemError(int error)
{
    return {error, std::generic_category()};
}

std::string folderOf(const std::string& file)
{
    const auto folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// In a sticky folder that everyone may write, such as /tmp, anyone can place
// a link under a name the user means to save to. The kernel follows a link
// there only when it belongs to the user or to the folder's owner
// (fs.protected_symlinks); the writer follows links itself, so it keeps that
// rule itself, whether the system is set to keep it or not.
bool mayFollow(const struct stat& link, const std::string& folder)
{
    struct stat shared {};
    if (::stat(folder.c_str(), &shared) != 0)
        return true; // the save then fails on the folder itself
    const bool everyoneMayWrite = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
    return !everyoneMayWrite || link.st_uid == ::geteuid() || link.st_uid == shared.st_uid;
}

// The file that a save to path replaces: each symbolic link is followed to
// the file it names, also to one that does not exist yet. nullopt when a
// link on the way may not be followed.
std::optional<std::string> fileBehind(const std::string& path)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        if (!mayFollow(link, folderOf(current.string())))
            return std::nullopt;
        std::error_code error;
        const auto text = std::filesystem::read_symlink(current, error);
        if (error)
            break;
        current = text.is_absolute() ? text : current.parent_path() / text;
    }
    return current.string();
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

// How a file system that keeps no Unix modes or owners (FAT: EPERM through
// the kernel's driver, ENOSYS through FUSE; many network shares) answers a
// change of them.
bool keepsNoModes(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP;
}

// Writes all of bytes at offset; 0, or the error that stopped it.
int writeAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

// Every temporary name this writer gives begins so, followed by the process
// id and a dot: short enough beside any name, and recognisable.
const std::string temporaryPrefix = ".maze-save.";

std::string temporaryNameStart(const std::string& folder)
{
    return folder + "/" + temporaryPrefix + std::to_string(::getpid()) + ".";
}

// A number as std::to_string writes it: decimal digits without a leading
// zero, within T's range.
template <typename T>
std::optional<T> writtenNumber(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text.front() == '0')
        || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// What mkostemp puts in place of its six X: letters and digits.
bool isUniqueSuffix(std::string_view text)
{
    constexpr std::string_view lettersAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return text.size() == 6 && text.find_first_not_of(lettersAndDigits) == std::string_view::npos;
}

// The process that gave a temporary name, for a name of exactly the shapes
// the writer gives: the prefix, the process number, a dot, and then the
// count of the unnamed road's link or mkostemp's six letters and digits.
// Any other name is someone else's, however much it looks like one.
std::optional<pid_t> temporaryNameOwner(std::string_view name)
{
    if (!name.starts_with(temporaryPrefix))
        return std::nullopt;
    name.remove_prefix(temporaryPrefix.size());
    const auto dot = name.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto owner = writtenNumber<pid_t>(name.substr(0, dot));
    const auto rest = name.substr(dot + 1);
    if (!owner || *owner <= 0 || !(writtenNumber<unsigned>(rest) || isUniqueSuffix(rest)))
        return std::nullopt;
    return owner;
}

bool processRuns(pid_t process)
{
    return ::kill(process, 0) == 0 || errno != ESRCH;
}

// The name, in the folder open as folder (or AT_FDCWD), still leads to the
// open file, an ordinary one, and not to another file put in its place
// since it was opened.
bool namesOpenFile(int folder, const char* name, int fd)
{
    struct stat named {}, opened {};
    return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &opened) == 0
        && S_ISREG(named.st_mode) && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Takes, without waiting, the exclusive lock that every writer holds on the
// file it writes: on its temporary file from its making until it is renamed
// or removed, on a target written in place through its commit. False only
// when someone else holds it; where the file system has no locks, no one
// can, and nothing is lost.
bool lockUnlessHeld(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// An ordinary file, as the folder's listing says; only where the listing
// does not say (DT_UNKNOWN) is the name looked at itself, and never
// followed. Nothing else is opened: an open releases a FIFO's waiting
// writer, hangs on a folder that holds the mount of a stopped FUSE daemon,
// and makes a terminal the program's own.
bool isOrdinaryFile(int folder, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat named {};
    return ::fstatat(folder, entry.d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode);
}

// Opens a leftover so that its lock can be tried: for reading, or, where the
// user may write it but not read it, for writing, which neither cuts nor
// makes anything. Should the name have become something else since the
// listing, the open still follows no link, waits for nothing and takes no
// terminal.
int openLeftover(int folder, const char* name)
{
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(folder, name, O_RDONLY | flags);
    return fd >= 0 || errno != EACCES ? fd : ::openat(folder, name, O_WRONLY | flags);
}

// Removes a leftover whose lock can be taken: its save has ended, wherever
// it ran. The lock is held while the name goes, and the name must still be
// the file that was locked.
void removeIfAbandoned(int folder, const char* name)
{
    const int fd = openLeftover(folder, name);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesOpenFile(folder, name, fd))
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

// A save killed before its rename leaves its temporary file: on the named
// road the file it wrote into, on the unnamed one the finished file once it
// got its name. Each save removes, before it starts, those in its folder
// that no running save holds locked. The lock decides: a save that still
// runs holds it wherever it runs, also in another PID namespace or on
// another machine, where its process number says nothing here. The number
// is asked as well, on this machine's terms: a process that runs here keeps
// its file even when it holds no lock (a writer from before the lock), at
// the cost of a leftover staying until a later save while its number
// belongs to another process. One listing of the folder per save, which
// tells each name's type, so that names of no concern, and names of the
// writer's shapes that are no ordinary files, cost nothing more.
void clearLeftovers(const std::string& folder)
{
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const auto owner = temporaryNameOwner(entry->d_name);
        if (owner && isOrdinaryFile(at, *entry) && !processRuns(*owner))
            removeIfAbandoned(at, entry->d_name);
    }
    ::closedir(listing);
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

std::chrono::milliseconds TextFileWriter::lockWait_ = longestWaitForAnotherSave;

TextFileWriter::TextFileWriter(const std::string& target)
{
    if (target.empty()) {
        fail("no file name was given");
        return;
    }
    const auto behind = fileBehind(target);
    if (!behind) {
        fail("it is a link that another user placed in a shared folder");
        return;
    }
    target_ = *behind;
    struct stat former {};
    if (::stat(target_.c_str(), &former) == 0) {
        if (!S_ISREG(former.st_mode)) {
            fail("it is not an ordinary file");
            return;
        }
        // Refused as an open for writing in place would refuse it, although
        // the rename itself only needs the folder to be writable.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(systemError(errno));
            return;
        }
        replacing_ = true;
        formerMode_ = former.st_mode & 07777;
        formerOwner_ = former.st_uid;
        formerGroup_ = former.st_gid;
    } else if (errno != ENOENT) {
        fail(systemError(errno));
        return;
    }
    buffer_.reserve(flushSize + flushSize / 2);
    const std::string folder = folderOf(target_);
    clearLeftovers(folder);
    if (openBeside(folder))
        return;
    if (hasNoUnnamedFiles(errno) && openNamedBeside(folder))
        return;
    if (refusesNewFiles(errno))
        openInPlace();
    else
        fail(systemError(errno));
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
    // No one else can reach a file without a name: the lock is there before
    // the link gives it one.
    lockUnlessHeld(fd_);
    if (replacing_)
        keepFormerAccess();
    return true;
}

// Where the file system has no files without a name, the temporary file gets
// a recognisable name at once; a save killed before its commit leaves it,
// and the next save in that folder clears it. Between the making and the
// lock, a save elsewhere that clears leftovers can take the lock first and
// remove the name: the file is then no longer this writer's to rename, and
// a fresh one is made.
bool TextFileWriter::openNamedBeside(const std::string& folder)
{
    constexpr int attempts = 5;
    std::string name;
    for (int attempt = 0; attempt < attempts && fd_ < 0; ++attempt) {
        name = temporaryNameStart(folder) + "XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            return false;
        if (!lockUnlessHeld(fd_) || !namesOpenFile(AT_FDCWD, name.c_str(), fd_)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        errno = EAGAIN;
        return false;
    }
    namedTemporary_ = name;
    if (replacing_)
        keepFormerAccess();
    else
        setMode(newFileMode());
    return true;
}

// The direct-write fallback: the folder refuses new files (the user may not
// write it), yet the target itself may be writable, and then writing it in
// place is the only save there is. Everything is held in memory until the
// commit, so a writer that does not commit leaves the target untouched, and
// the commit writes only once the disk holds the whole new file. A target
// that did not exist before is removed again unless the commit succeeds.
void TextFileWriter::openInPlace()
{
    const int flags = O_WRONLY | O_CLOEXEC | (replacing_ ? 0 : O_CREAT | O_EXCL);
    fd_ = ::open(target_.c_str(), flags, 0666);
    if (fd_ < 0) {
        fail(systemError(errno));
        return;
    }
    inPlace_ = true;
    createdTarget_ = !replacing_;
}

// The new file gets the former file's owner, mode, access control list and
// user attributes, in that order, before any name leads to it. At no step
// may anyone do more with it than with the former file.
void TextFileWriter::keepFormerAccess()
{
    const KeptAttributes attributes(target_);
    int error = attributes.error();
    if (error == 0)
        error = attributes.dropInheritedList(fd_);
    if (error != 0) {
        fail(systemError(error));
        return;
    }
    // Only root may give the file away; another user keeps at least its
    // group when a member of it, and otherwise the file stays the user's own.
    static_cast<void>(::fchown(fd_, formerOwner_, formerGroup_) == 0
                      || ::fchown(fd_, static_cast<uid_t>(-1), formerGroup_) == 0);
    // After the owner: a change of owner clears the set-ID bits. The group's
    // bits of a file with a list are the list's mask, more than the list may
    // give the owning group itself: they wait for the list, which sets them.
    setMode(attributes.hasAccessList() ? formerMode_ & ~S_IRWXG : formerMode_);
    // A list that cannot be kept fails the save, and the former file stays
    // with its list. Going on would either give the owning group the mask
    // (the mode as it was) or take its access away (the mode without the
    // group's bits), and neither is the user's to find out later.
    if ((error = attributes.giveTo(fd_)) != 0)
        fail(systemError(error));
}

// The file is the writer's own, just made: where the file system keeps no
// modes it has the one the file system gives, as a plain save there has.
void TextFileWriter::setMode(mode_t mode)
{
    if (::fchmod(fd_, mode) != 0 && !keepsNoModes(errno))
        fail(systemError(errno));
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
    if (const int error = writeAt(fd_, buffer_, written_))
        return fail(systemError(error));
    written_ += static_cast<off_t>(buffer_.size());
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
        return fail(systemError(errno));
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
            return fail(systemError(errno));
    }
    return renameOver(name);
}

bool TextFileWriter::renameOver(const std::string& temporary)
{
    if (::rename(temporary.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        namedTemporary_.clear();
        return fail(systemError(error));
    }
    namedTemporary_.clear();
    return true;
}

bool TextFileWriter::commitInPlace()
{
    if (!lockInPlace() || !reserveInPlace() || !flush())
        return false;
    if (::ftruncate(fd_, written_) != 0 || ::fsync(fd_) != 0)
        return fail(systemError(errno));
    createdTarget_ = false;
    return true;
}

// Two programs that save one file in place would mix their files: each
// holds the file locked from its reservation to its fsync (and on, until
// the file is closed), and a save that finds the lock taken waits its turn,
// within lockWait_.
bool TextFileWriter::lockInPlace()
{
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    while (!lockUnlessHeld(fd_)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(EWOULDBLOCK, "another program is saving this file");
        std::this_thread::sleep_for(lockRetryInterval);
    }
    return true;
}

// The target is overwritten from its first byte, so the disk must first hold
// the whole new file: a disk that fills on the way would leave it cut short.
// Where the room cannot be had, the file gets its former length back and is
// as it was, byte for byte.
bool TextFileWriter::reserveInPlace()
{
    struct stat former {};
    if (::fstat(fd_, &former) != 0)
        return fail(systemError(errno));
    const int error = reserve(former.st_size);
    if (error == 0)
        return true;
    static_cast<void>(::ftruncate(fd_, former.st_size));
    return fail(systemError(error));
}

// 0 once the disk holds the whole new file, or the error that says why not.
// fallocate rather than posix_fallocate: where the file system reserves
// nothing ahead, the C library's stand-in reads the file, which a descriptor
// opened for writing only cannot. There the part of the new file beyond the
// former length is written first, in its place, so the file has its whole
// new length before a former byte is overwritten; overwriting bytes the file
// has needs no more room where the file system writes in place (not where it
// copies on write, nor over holes of a sparse file).
int TextFileWriter::reserve(off_t formerLength)
{
    const auto length = static_cast<off_t>(buffer_.size());
    if (length == 0 || ::fallocate(fd_, 0, 0, length) == 0)
        return 0;
    if (errno != EOPNOTSUPP)
        return errno;
    if (length <= formerLength)
        return 0;
    return writeAt(fd_, std::string_view(buffer_).substr(static_cast<std::size_t>(formerLength)), formerLength);
}

bool TextFileWriter::fail(std::string words)
{
    return fail(0, std::move(words));
}

bool TextFileWriter::fail(std::error_code error)
{
    return fail(error.value(), error.message());
}

bool TextFileWriter::fail(int code, std::string words)
{
    if (failure_.empty()) {
        failureCode_ = code;
        failure_ = std::move(words);
    }
    return false;
}

void TextFileWriter::discard()
{
    if (fd_ < 0)
        return;
    // The temporary file goes while its lock is still held.
    if (!namedTemporary_.empty())
        ::unlink(namedTemporary_.c_str());
    namedTemporary_.clear();
    // After a commit the file is complete on disk under its name: the close
    // can no longer undo the save, so its result does not count.
    ::close(fd_);
    fd_ = -1;
    if (createdTarget_)
        ::unlink(target_.c_str());
    createdTarget_ = false;
}
