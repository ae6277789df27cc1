// The main of every test program. Once the tests have run, the program ends by
// terminating itself rather than through the C runtime's exit. Under Wine the normal exit
// closes the process's server connection and then runs every Unix library's destructors
// while its other threads are being ended; under the i386 emulator on a loaded machine
// that outlasts the half second wineserver grants an ended process before it sends
// SIGKILL, and the run failed after PASSED. Terminating itself, the process leaves at
// once, with the tests' result as its exit code.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  return result;
}
