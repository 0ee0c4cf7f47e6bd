/*
 * Gives the folder that names are placed in: the one set through setApplicationFolder while it is
 * not empty, and otherwise the running executable's folder, read from /proc/self/exe.
 */
#include "applicationFolder.h"

#include <filesystem>
#include <system_error>

namespace {

std::string& overriddenFolder()
{
    static std::string folder;
    return folder;
}

std::string executableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Where that link cannot be read, the current folder takes the executable's place.
    if (error)
        return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

} // namespace

std::string applicationFolder()
{
    if (!overriddenFolder().empty())
        return overriddenFolder();
    return executableFolder();
}

void setApplicationFolder(const std::string& folder)
{
    overriddenFolder() = folder;
}

std::string inApplicationFolder(const std::string& name)
{
    return applicationFolder() + "/" + name;
}
