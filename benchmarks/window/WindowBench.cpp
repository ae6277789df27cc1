/*
 * Starts the bare window program and the client as separate processes, times each from just before
 * its start to the moment a pixel check on its window finds its page drawn, and hands the figures
 * to Google Benchmark as manual time and counters. The benchmarks call startService first: it
 * checks the skin that clientLayout reads once, and it takes the port the client's payload names.
 * Each timing helper returns a negative figure when its page does not come, which the callers turn
 * into a skipped benchmark. closeProgram then ends each program that was started.
 */
#include "benchmarks/window/WindowBench.h"

#include <psapi.h>

#include <algorithm>
#include <vector>

#include "base/portable/Utf8.h"
#include "tests/startup/ProgramPaths.h"
#include "testtools/barewindow/BareWindow.h"
#include "testtools/localservice/ServicePaths.h"

namespace windowbench {

namespace {

// Statistics for asRuns over the repetitions' figures; both dereference the element they find, so
// the list must not be empty.
double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// The bare window is drawn once a middle band of its client area shows its fill colour.
bool bareWindowDrawn(HWND window) {
  if (!IsWindowVisible(window)) return false;
  // A band 16 pixel rows high across the full client width, centred: a client height of 300, say,
  // gives rows 142 to 158.
  const RECT band = {0, barewindow::CLIENT_HEIGHT / 2 - 8, barewindow::CLIENT_WIDTH, barewindow::CLIENT_HEIGHT / 2 + 8};
  const std::vector<uint32_t> pixels = windowtest::clientPixels(window, band);
  // FILL_COLOUR is a COLORREF with red in its low byte; it is repacked as 0xRRGGBB to match the
  // captured pixels, whose top byte is masked off below.
  const uint32_t fill = (GetRValue(barewindow::FILL_COLOUR) << 16) | (GetGValue(barewindow::FILL_COLOUR) << 8) |
                        GetBValue(barewindow::FILL_COLOUR);
  // An empty capture counts as not drawn, because all_of alone would be true for it.
  return !pixels.empty() &&
         std::all_of(pixels.begin(), pixels.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == fill; });
}

}  // namespace

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void asRuns(benchmark::internal::Benchmark* benchmark, int runs) {
  // One iteration per repetition makes every repetition a single fresh program start; with manual
  // time the reported figure is whatever SetIterationTime was given.
  benchmark->Iterations(1)
      ->Repetitions(runs)
      ->ComputeStatistics("min", smallest)
      ->ComputeStatistics("max", largest)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

void countPair(benchmark::State& state, const std::string& unit, double client, double bare) {
  state.counters["bare_" + unit] = bare;
  state.counters["client_" + unit] = client;
  state.counters["ratio"] = client / bare;
}

windowtest::SkinLayout& clientLayout() {
  // Function-local statics load the skin on the first call only. The result of load is not kept,
  // so a failed load shows only in lastError, which startService checks.
  static windowtest::SkinLayout layout;
  static const bool loaded = layout.load();
  (void)loaded;
  return layout;
}

bool startService(benchmark::State& state, localservice::LocalService& service) {
  if (!clientLayout().lastError.empty()) {
    state.SkipWithError("the client's skin cannot be read");
    return false;
  }
  if (!service.start(localservice::DEFAULT_SERVICE_PORT)) {
    state.SkipWithError("127.0.0.1:18080 is taken: the client's payload names this address");
    return false;
  }
  return true;
}

double startBareWindow(windowtest::Client& bare) {
  // The clock starts before the process is created, so the creation time is part of the figure.
  const Clock::time_point start = Clock::now();
  if (!bare.start(programPath(barewindow::PROGRAM), barewindow::WINDOW_CLASS)) return -1;
  HWND window = bare.window(LOOK_MS);
  if (!window || !bare.waitFor([&] { return bareWindowDrawn(window); }, windowtest::START_BOUND_MS, LOOK_MS))
    return -1;
  return millisecondsSince(start);
}

double startClient(windowtest::Client& client) {
  // The per-user data is removed before the clock starts, so the deletion is not timed.
  windowtest::removeClientData();
  const Clock::time_point start = Clock::now();
  if (!client.start()) return -1;
  HWND window = client.window(LOOK_MS);
  if (!window || !client.waitFor([&] { return windowtest::loginPageDrawn(window, clientLayout()); },
                                 windowtest::START_BOUND_MS, LOOK_MS))
    return -1;
  return millisecondsSince(start);
}

bool waitForWorkspaceLines(windowtest::Client& client, DWORD boundMs, std::string& failure) {
  HWND window = client.window();
  HWND box = nullptr;
  const bool drawn = window && client.waitFor(
                                   [&] {
                                     // A message box is looked for on every look, so an error
                                     // dialog ends the wait at once instead of at the bound.
                                     box = client.messageBox();
                                     return box || windowtest::workspaceLinesDrawn(window, clientLayout());
                                   },
                                   boundMs, LOOK_MS);
  // drawn is also true when a box ended the wait, so the box is checked again here.
  if (drawn && !box) return true;
  failure = box ? "the client said: " + base::utf16ToUtf8(windowtest::messageBoxText(box))
                : "the workspace did not show its lines";
  return false;
}

void closeProgram(windowtest::Client& program) {
  // Nothing to close when there is no process or it has already ended; a zero time-out makes the
  // check return at once.
  if (!program.process() || WaitForSingleObject(program.process(), 0) != WAIT_TIMEOUT) return;
  // Posted, not sent, so a window that does not answer cannot block this call.
  if (HWND window = program.window()) PostMessageW(window, WM_CLOSE, 0, 0);
  program.waitForExit();
}

double workingSetKiB(HANDLE process) {
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof(memory);
  if (!GetProcessMemoryInfo(process, &memory, sizeof(memory))) return -1;
  return static_cast<double>(memory.WorkingSetSize) / 1024.0;
}

}  // namespace windowbench
