#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

// Writes a text file whose lines end in CR LF so that the target is either
// left as it was or replaced whole: the lines go to a file without a name in
// the target's folder, which commit() gives a short name and renames over
// the target once all of it is on disk. A writer destroyed without a
// successful commit leaves nothing behind, and neither does a process killed
// before the commit. On a file system without files that have no name the
// temporary file is named at once. The writer holds an exclusive flock on
// its temporary file from its making until it is renamed or removed. A save
// killed during its commit, or on such a file system before it, leaves its
// temporary file; the next save in that folder removes it once it can take
// its lock, and leaves every other name alone. Of the names that have a
// temporary file's shape it opens only ordinary files, as the folder's
// listing tells them, whatever else bears such a name.
//
// Where the folder refuses new files (the user may not write it) while the
// target itself may be written, there is no room for a temporary file, and
// the target is written in place. That road keeps the
// promise above only as far as it can: nothing reaches the target before
// the commit, which first makes sure the disk holds the whole new file; but
// a process killed during the commit, or a write that fails in its midst,
// leaves the target part new and part old. The commit holds an exclusive
// flock on the target from its reservation to its fsync, so that saves of
// one file by several programs take turns; one that finds the file locked
// waits a few seconds for its turn, and only then fails, saying that another
// program is saving the file.
//
// The target is replaced as a save in place would change it: a symbolic link
// is followed and the file it names is replaced (the link stays), the
// replaced file's mode (and owner, where the system allows) carries over
// where the file system keeps modes, and so do its access control list and
// its user.* attributes where the file system keeps them, all before any
// name leads to the new file; a list that cannot be kept fails the save
// rather than give anyone more access, or less, than the former file did.
// A file that the user may not write, or that is not an ordinary file, is
// refused. So is a link that another user placed in a sticky folder that
// everyone may write, as the kernel's rule for such folders has it.
class TextFileWriter {
public:
    explicit TextFileWriter(const std::string& target);
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Makes sure of an exclusive flock on the file being written, without
    // waiting: a temporary file has it from its making, a target written in
    // place gets it here. False where it cannot be had. The lock moves with
    // the file to the target's name and holds until commit() has renamed and
    // closed it, so a reader that locks the target waits for the writer to
    // let go of it.
    bool lockExclusive();
    bool writeLine(std::string_view line);
    bool commit();

    // Plain words saying why the file could not be written; empty while all
    // goes well.
    const std::string& failure() const { return failure_; }
    // The system's error number behind failure(); 0 while all goes well, and
    // when the writer refused on its own (no name, not an ordinary file).
    // EWOULDBLOCK where another program's save held the file past the wait
    // of a save in place: that passes, and a later save may succeed.
    int failureCode() const { return failureCode_; }

private:
    // Lets the tests take the road of file systems without unnamed files,
    // and shorten the wait of a save in place.
    friend class TextFileWriterTestAccess;

    bool openBeside(const std::string& folder);
    bool openNamedBeside(const std::string& folder);
    void openInPlace();
    void keepFormerAccess();
    void setMode(mode_t mode);
    bool flush();
    bool publish();
    bool renameOver(const std::string& temporary);
    bool commitInPlace();
    bool lockInPlace();
    bool reserveInPlace();
    int reserve(off_t formerLength);
    bool fail(std::string words);
    bool fail(std::error_code error);
    bool fail(int code, std::string words);
    void discard();

    std::string target_; // the file itself, links followed
    int fd_ = -1;
    // Where the file system has no files without a name: the temporary
    // file's name, which the commit renames over the target.
    std::string namedTemporary_;
    // The folder refuses new files, so the target is written in place.
    bool inPlace_ = false;
    // The writer made the target itself and removes it unless it commits.
    bool createdTarget_ = false;
    bool replacing_ = false;
    mode_t formerMode_ = 0;
    uid_t formerOwner_ = 0;
    gid_t formerGroup_ = 0;
    std::string buffer_;
    off_t written_ = 0;
    std::string failure_;
    int failureCode_ = 0;

    static inline bool unnamedFilesTried_ = true;
    // How long a save in place waits for another program's save of the file.
    static std::chrono::milliseconds lockWait_;
};
