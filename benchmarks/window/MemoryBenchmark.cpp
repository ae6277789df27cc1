// The working set of the idle client on its workspace (signed in with the demo lines, the
// ping sweep done), against the bare window program's once it has painted, both read
// after the same quiet time in one repetition. The goal is a ratio of at most 1.5.
#include "benchmarks/window/WindowBench.h"

namespace windowbench {
namespace {

// After the rows are drawn: the ping sweep of the area, the public-address lookup and
// the account panel's refresh are over well before this.
constexpr DWORD QUIET_MS = 8000;

void BM_IdleWorkingSetAgainstBareWindow(benchmark::State& state) {
  localservice::LocalService service;
  if (!startService(state, service)) return;
  windowtest::SkinLayout& layout = clientLayout();
  for (auto _ : state) {
    windowtest::Client client;
    const bool started = startClient(client) >= 0;
    HWND window = client.window();
    if (started) windowtest::signIn(window, layout, L"demo", L"demo123");
    std::string failure = "the login page did not show";
    const bool onWorkspace = started && waitForWorkspaceLines(client, windowtest::LINES_BOUND_MS, failure);
    windowtest::Client bare;
    const bool bareShown = startBareWindow(bare) >= 0;
    Sleep(QUIET_MS);
    const double clientKiB = workingSetKiB(client.process());
    const double bareKiB = workingSetKiB(bare.process());
    closeProgram(bare);
    closeProgram(client);
    if (!onWorkspace || !bareShown || clientKiB < 0 || bareKiB < 0) {
      if (onWorkspace) failure = bareShown ? "a working set cannot be read" : "the bare window did not show";
      state.SkipWithError(failure.c_str());
      break;
    }
    state.SetIterationTime(0);  // the figures are the counters, not the time
    countPair(state, "KiB", clientKiB, bareKiB);
  }
}
BENCHMARK(BM_IdleWorkingSetAgainstBareWindow)->Apply([](benchmark::internal::Benchmark* b) { asRuns(b, 5); });

}  // namespace
}  // namespace windowbench
