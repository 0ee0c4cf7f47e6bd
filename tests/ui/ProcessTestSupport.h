#pragma once

#include <QString>

#include <functional>

namespace ProcessTest {

// Waits up to timeoutMs for a condition that another process brings about,
// handling events meanwhile; true as soon as it holds.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000);

// How many processes of the process group are alive (ended ones that nobody
// has reaped yet do not count).
int liveProcessesInGroup(long long groupId);

// Runs body in a child process made by fork() and gives what it reported:
// empty when all went as the body expected, else what did not. A child that
// could not be made, or that ended in any other way than by reporting, gives
// words saying so.
QString inForkedChild(const std::function<QString()>& body);

// Gone for good: no process of that id, not even one that has ended and
// that nobody has reaped yet.
bool reaped(long long pid);

// How many threads this process runs.
int threadCount();

// The bytes of the ordinary files that this process holds open although no
// name leads to them any more: unnamed temporary files, and files deleted
// while open. Such a file fills the disk unseen.
long long bytesInUnnamedOpenFiles();

// The memory of this process that is in use (its resident set), in bytes.
long long residentBytes();

// The most memory this process has held in use since the last reset: a
// buffer that grew and was freed again between two looks still counts.
bool resetPeakResidentBytes();
long long peakResidentBytes();

} // namespace ProcessTest
