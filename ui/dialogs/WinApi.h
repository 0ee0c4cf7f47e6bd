#pragma once

#include <cstdint>
#include <string>

// The few operating-system services that the main window's solve and
// animation need, in one place so that the windows stay free of system calls.
namespace WinApi {

// Blocks the calling thread; nothing else runs meanwhile. A negative or zero
// time returns at once.
void Sleep(std::int32_t milliseconds);

// Starts the program at fullPath (taken whole, never split at blanks) as a
// process of its own, with no arguments, in the current working folder, and
// returns at once. Gives the new process's id, or 0 when it could not start.
std::int64_t startProgram(const std::string& fullPath);

// True while the process exists and has not ended (a finished process that
// nobody has reaped yet counts as ended).
bool isProcessRunning(std::int64_t pid);

// Kills the process when it still runs and waits briefly until it is gone.
// True when it was running and is gone now.
bool stopProcess(std::int64_t pid);

// Looks for an ordinary file called name in folder: a regular file whose name
// does not begin with "." (hidden). Gives the name found without its folder,
// or "" when there is none.
std::string findOrdinaryFile(const std::string& folder, const std::string& name);

// Removes a file (never a folder). False when it could not be removed.
bool deleteFile(const std::string& path);

// Opens a regular file for reading with other readers locked out and closes
// it again at once. False when the file is missing, is no regular file (a
// pipe, a device or a folder is never opened), cannot be read, or someone
// else holds a lock on it. Never waits.
bool probeExclusive(const std::string& path);

} // namespace WinApi
