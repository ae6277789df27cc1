#pragma once
// What the client's window benchmarks share. They watch the built programs from outside,
// as the road tests do: the program is started, and the figure ends when the screen shows
// the page (the client writes nothing for them). The yardstick is the bare window program
// (testtools/barewindow/), started and watched the same way in the same repetition.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "tests/window/ClientDriver.h"
#include "testtools/localservice/LocalService.h"

namespace windowbench {

// How often the screen is looked at: finer than the road tests, so the look itself adds
// little to a figure, and coarse enough not to take the processor from the program.
constexpr DWORD LOOK_MS = 10;

using Clock = std::chrono::steady_clock;
double millisecondsSince(Clock::time_point start);

// Each repetition is one run (a fresh process); the figures are shown for each run and
// as median, min and max over the runs.
void asRuns(benchmark::internal::Benchmark* benchmark, int runs);

// A repetition's pair of figures as counters "client_<unit>", "bare_<unit>" and their
// ratio, client to bare.
void countPair(benchmark::State& state, const std::string& unit, double client, double bare);

// The client's skin as it lays its pages out (read once).
windowtest::SkinLayout& clientLayout();

// The local service on the address the client's payload names; false, with the
// benchmark skipped, when that port is taken or the skin cannot be read.
bool startService(benchmark::State& state, localservice::LocalService& service);

// Starts the bare window program; the milliseconds until its fill colour is on the
// screen, or a negative figure when it did not come.
double startBareWindow(windowtest::Client& bare);

// Starts the client as on a first start (no per-user data: the payload is unpacked);
// the milliseconds until the login page is drawn, or a negative figure when it did not come.
double startClient(windowtest::Client& client);

// Waits until the client's workspace shows rows in its line list; false, with the reason
// in `failure`, when the bound passes or the client shows a message box instead.
bool waitForWorkspaceLines(windowtest::Client& client, DWORD boundMs, std::string& failure);

// Closes the program's main window and waits for its end (the job ends it otherwise).
void closeProgram(windowtest::Client& program);

// The working set of a process, in KiB; negative when it cannot be read.
double workingSetKiB(HANDLE process);

}  // namespace windowbench
