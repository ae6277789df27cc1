// From starting the program to its first page on the screen: the client on a first start
// (payload unpack included) up to its login page drawn, against the bare window program
// up to its fill on the screen, one of each in every repetition. The goal is a ratio of
// at most 2.
#include "benchmarks/window/WindowBench.h"

namespace windowbench {
namespace {

void BM_StartToLoginPageAgainstBareWindow(benchmark::State& state) {
  localservice::LocalService service;
  if (!startService(state, service)) return;
  // One pair before the counted runs: the first start after a build reads the programs
  // from the disk and starts the prefix's background programs.
  static bool warmedUp = false;
  if (!warmedUp) {
    warmedUp = true;
    windowtest::Client bare, client;
    startBareWindow(bare);
    closeProgram(bare);
    startClient(client);
    closeProgram(client);
  }
  for (auto _ : state) {
    windowtest::Client bare;
    const double bareMs = startBareWindow(bare);
    closeProgram(bare);
    windowtest::Client client;
    const double clientMs = startClient(client);
    closeProgram(client);
    if (bareMs < 0 || clientMs < 0) {
      state.SkipWithError(bareMs < 0 ? "the bare window did not show" : "the login page did not show");
      break;
    }
    state.SetIterationTime(clientMs / 1000);
    countPair(state, "ms", clientMs, bareMs);
  }
}
BENCHMARK(BM_StartToLoginPageAgainstBareWindow)->Apply([](benchmark::internal::Benchmark* b) { asRuns(b, 7); });

}  // namespace
}  // namespace windowbench
