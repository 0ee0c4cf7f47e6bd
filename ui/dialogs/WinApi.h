#pragma once

#include <cstdint>
#include <string>

// The few operating-system services that the main window's solve and
// animation need, in one place so that the windows stay free of system calls.
// Starting and stopping the solver is SolverProcess's job.
namespace WinApi {

// Blocks the calling thread; nothing else runs meanwhile. A negative or zero
// time returns at once.
void Sleep(std::int32_t milliseconds);

// Looks for an ordinary file called name in folder: a regular file whose name
// does not begin with "." (hidden). Gives the name found without its folder,
// or "" when there is none.
std::string findOrdinaryFile(const std::string& folder, const std::string& name);

// Removes a file (never a folder). False when it could not be removed.
bool deleteFile(const std::string& path);

// Opens a regular file for reading with other readers locked out and closes
// it again at once. False when the file is missing, is no regular file (a
// pipe, a device or a folder is never opened), cannot be read, someone else
// holds a lock on it, or it is still empty. Never waits.
bool probeExclusive(const std::string& path);

// Whether a system call that failed with this error number will fail again
// however long one waits: the name, the rights, the file system or the disk
// stand in its way, not a state that passes (a lock, a file being written,
// resources that are short just now).
bool failureLasts(int error);

} // namespace WinApi
