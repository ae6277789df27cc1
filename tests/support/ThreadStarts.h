#pragma once
// Waiting out the threads of a test program that are still starting. When a process ends,
// 32-bit Wine ends its other threads with a signal; a thread that gets it before Wine has
// finished setting it up faults in the handler, and the program dies of a segmentation
// fault. GoogleTest starts a watcher thread the first time a thread uses its per-thread
// state (SCOPED_TRACE, a failed assertion), so a short test could end while it started.
#include <windows.h>

namespace support {

// Waits until every other thread of this program has been through the loader's thread
// attach (or has ended), at most `timeoutMs`; false when one was still starting then.
bool waitForThreadStarts(DWORD timeoutMs);

}  // namespace support
