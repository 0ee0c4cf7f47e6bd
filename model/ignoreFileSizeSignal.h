#pragma once

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends a
// process that has not set it aside, and with it whatever it had not saved.
// Ignored, the write fails with EFBIG instead, which the writers report in
// the system's words ("File too large") and survive like any other failed
// write. Each program calls this once, before it writes anything.
void ignoreFileSizeSignal();
