#pragma once

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Sets or clears the immutable flag of a file or a folder: even root can
// then neither delete, change nor add to it. False where the file system
// has no such flag, or the caller may not set it.
inline bool setImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// While it lives, the folder takes no new file: by its mode for an ordinary
// user, and for root, whom modes do not stop, by the immutable flag. made()
// is false where neither can be had.
class FolderWithoutNewFiles {
public:
    explicit FolderWithoutNewFiles(const std::string& folder)
        : folder_(folder)
        , made_(::geteuid() == 0 ? setImmutable(folder, true) : ::chmod(folder.c_str(), 0555) == 0)
    {
    }
    ~FolderWithoutNewFiles()
    {
        if (made_ && ::geteuid() == 0)
            setImmutable(folder_, false);
        else if (made_)
            ::chmod(folder_.c_str(), 0755);
    }
    FolderWithoutNewFiles(const FolderWithoutNewFiles&) = delete;
    FolderWithoutNewFiles& operator=(const FolderWithoutNewFiles&) = delete;

    bool made() const { return made_; }
    // How the folder then refuses a new file.
    static int refusal() { return ::geteuid() == 0 ? EPERM : EACCES; }

private:
    std::string folder_;
    bool made_;
};
