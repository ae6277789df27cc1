// The main of every test program. Once the tests have run, the program ends by
// terminating itself rather than through the C runtime's exit. Under Wine the normal exit
// closes the process's server connection and then runs every Unix library's destructors
// while its other threads are being ended; under the i386 emulator on a loaded machine
// that outlasts the half second wineserver grants an ended process before it sends
// SIGKILL, and the run failed after PASSED. Terminating itself, the process leaves at
// once, with the tests' result as its exit code. Ending a thread that Wine is still
// starting crashes the process, so the threads started last are waited out first.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/ThreadStarts.h"

namespace {

// A thread starts in well under a second even on a loaded machine; one that has not
// started by then is left to be ended with the rest.
constexpr DWORD THREAD_START_WAIT_MS = 10000;

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!support::waitForThreadStarts(THREAD_START_WAIT_MS)) {
    fprintf(stderr, "A thread of the test program was still starting at its end.\n");
  }
  fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  return result;
}
