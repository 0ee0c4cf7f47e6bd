#pragma once

#include <functional>

namespace ProcessTest {

// Waits up to timeoutMs for a condition that another process brings about;
// true as soon as it holds.
bool eventually(const std::function<bool()>& condition, int timeoutMs = 5000);

// How many processes of the process group are alive (ended ones that nobody
// has reaped yet do not count).
int liveProcessesInGroup(long long groupId);

} // namespace ProcessTest
