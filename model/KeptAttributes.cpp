#include "KeptAttributes.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <sys/types.h>
#include <sys/xattr.h>

namespace {

const std::string accessListName = "system.posix_acl_access";
constexpr std::string_view userPrefix = "user.";

bool isKept(std::string_view name)
{
    return name == accessListName || name.starts_with(userPrefix);
}

// Reads what read(buffer, size) gives: its size first, then the bytes. Another
// program may make them longer in between, so a read that no longer fits is
// tried again. 0, or the system's error.
template <typename Read>
int readWhole(std::string& into, Read read)
{
    constexpr int attempts = 5;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

} // namespace

KeptAttributes::KeptAttributes(const std::string& file)
{
    std::string names;
    error_ = readWhole(names, [&](char* buffer, std::size_t size) { return ::listxattr(file.c_str(), buffer, size); });
    if (error_ == EOPNOTSUPP) // the file system keeps none
        error_ = 0;
    for (std::string_view rest = names; error_ == 0 && !rest.empty();) {
        const auto end = std::min(rest.find('\0'), rest.size());
        const std::string name(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (isKept(name))
            error_ = readAttribute(file, name);
    }
}

int KeptAttributes::readAttribute(const std::string& file, const std::string& name)
{
    std::string value;
    const int error = readWhole(
        value, [&](char* buffer, std::size_t size) { return ::getxattr(file.c_str(), name.c_str(), buffer, size); });
    if (error == 0)
        attributes_.emplace_back(name, std::move(value));
    // Gone since the listing; or a user attribute of a file that the user
    // may write but not read: it gives no one any access, and without it the
    // file can still be saved, as a save in place could.
    if (error == ENODATA || (error == EACCES && name.starts_with(userPrefix)))
        return 0;
    return error;
}

bool KeptAttributes::hasAccessList() const
{
    return std::any_of(attributes_.begin(), attributes_.end(),
                       [](const auto& attribute) { return attribute.first == accessListName; });
}

int KeptAttributes::dropInheritedList(int fd) const
{
    if (hasAccessList() || ::fremovexattr(fd, accessListName.c_str()) == 0 || errno == ENODATA
        || errno == EOPNOTSUPP)
        return 0;
    return errno;
}

int KeptAttributes::giveTo(int fd) const
{
    for (const auto& [name, value] : attributes_)
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
    return 0;
}
