// From the click on the login button to the workspace on the screen with rows in its
// line list: with the local service's demo lines (three areas of three), and with 10,000
// lines in the first area, the one the workspace opens on.
#include <string>

#include "benchmarks/window/WindowBench.h"

namespace windowbench {
namespace {

// The list, the rows' styles and the ping sweep's start over 10,000 lines; a broken
// client misses it, not a slow machine.
constexpr DWORD WORKSPACE_BOUND_MS = 180000;

// The demo data with its first area's lines made `lines` loopback lines like its first.
localservice::ServiceData dataWithLines(int lines) {
  localservice::ServiceData data = localservice::demoData();
  if (lines == 0) return data;
  localservice::Area& first = data.areas.front();
  const localservice::ServerLine model = first.lines.front();
  first.lines.assign(lines, model);
  for (int i = 0; i < lines; ++i) {
    localservice::ServerLine& line = first.lines[i];
    line.id = std::to_string(10000 + i);
    line.name = "线路 " + std::to_string(i + 1);
    line.ips = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    line.ports = "8388";
    line.methods = "aes-256-gcm";
    line.multiIp = 1;
    line.load = std::to_string(i % 100);
  }
  return data;
}

// state.range(0): the lines of the first area, 0 for the demo data.
void BM_SignInToWorkspaceLines(benchmark::State& state) {
  localservice::LocalService service(dataWithLines(static_cast<int>(state.range(0))));
  if (!startService(state, service)) return;
  windowtest::SkinLayout& layout = clientLayout();
  for (auto _ : state) {
    windowtest::Client client;
    if (startClient(client) < 0) {
      state.SkipWithError("the login page did not show");
      break;
    }
    HWND window = client.window();
    windowtest::fillLoginForm(window, layout, L"demo", L"demo123");
    windowtest::click(window, windowtest::centreOf(layout.login(L"login_info", L"btn_login")));
    // The button went up one input pause before the click returned.
    const Clock::time_point clicked = Clock::now() - std::chrono::milliseconds(windowtest::INPUT_PAUSE_MS);
    std::string failure;
    const bool shown = waitForWorkspaceLines(client, WORKSPACE_BOUND_MS, failure);
    const double signInMs = millisecondsSince(clicked);
    closeProgram(client);
    if (!shown) {
      state.SkipWithError(failure.c_str());
      break;
    }
    state.SetIterationTime(signInMs / 1000);
  }
  state.counters["lines"] = static_cast<double>(state.range(0) ? state.range(0) : 9);
}
BENCHMARK(BM_SignInToWorkspaceLines)->Arg(0)->Arg(10000)->Apply([](benchmark::internal::Benchmark* b) {
  asRuns(b, 5);
});

}  // namespace
}  // namespace windowbench
