// From the click on the login button to the workspace on the screen with rows in its
// line list: with the local service's demo lines (three areas of three), and with 10,000
// lines in the first area, the one the workspace opens on. The client lists an area row by
// row, so with 10,000 lines a second figure, all_listed_ms, runs to the moment the last
// line is in the list: the End key (which selects the list's last row and shows it) shows
// the line whose description is a run of solid squares.
#include <algorithm>
#include <string>
#include <vector>

#include "benchmarks/window/WindowBench.h"

namespace windowbench {
namespace {

// A broken client misses them, not a slow machine: the first rows, and all 10,000 lines
// (about 5 minutes here under the emulator).
constexpr DWORD WORKSPACE_BOUND_MS = 180000;
constexpr DWORD LISTING_BOUND_MS = 1800000;
// Between two presses of End while the rows come in: each press makes the window select,
// scroll and repaint, which the listing then waits for.
constexpr DWORD END_KEY_PAUSE_MS = 500;
// The last line's description: wider than its column, drawn as one dark band.
const std::string LAST_LINE_MARK = [] {
  std::string mark;
  for (int i = 0; i < 40; ++i) mark += "■";
  return mark;
}();

// The demo data with its first area's lines made `lines` loopback lines like its first,
// the last one marked.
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
  first.lines.back().digest = LAST_LINE_MARK;
  return data;
}

// Whether the description column of the list shows the marked line: a few pixel rows in
// a row where nearly every pixel differs from the row's background (text leaves gaps).
// The background is the row's colour at the end of the name column, which the short line
// names leave empty.
bool markedLineShown(HWND window, windowtest::SkinLayout& layout) {
  constexpr int BACKGROUND_SAMPLE_PX = 2;
  const RECT list = layout.workspace(L"list_servers");
  const RECT column = layout.workspace(L"lh_desc");
  const RECT band = {column.left - BACKGROUND_SAMPLE_PX, column.bottom, column.right, list.bottom};
  const int width = band.right - band.left;
  const int cells = width - BACKGROUND_SAMPLE_PX;
  const std::vector<uint32_t> pixels = windowtest::clientPixels(window, band);
  if (cells <= 0 || pixels.empty()) return false;
  int denseRun = 0;
  for (size_t line = 0; line + width <= pixels.size(); line += width) {
    const uint32_t background = pixels[line] & 0xFFFFFF;
    const auto first = pixels.begin() + line + BACKGROUND_SAMPLE_PX;
    const auto differing =
        std::count_if(first, first + cells, [&](uint32_t p) { return (p & 0xFFFFFF) != background; });
    denseRun = differing * 4 > cells * 3 ? denseRun + 1 : 0;
    if (denseRun >= 4) return true;
  }
  return false;
}

// Gives the list the keyboard (a click on its first row) and presses End until the marked
// line shows; false when the bound passes.
bool waitForLastLine(windowtest::Client& client, windowtest::SkinLayout& layout, DWORD boundMs) {
  HWND window = client.window();
  const RECT header = layout.workspace(L"domain");
  const RECT list = layout.workspace(L"list_servers");
  windowtest::click(window, POINT{(list.left + list.right) / 2, header.bottom + 15});
  return client.waitFor(
      [&] {
        windowtest::pressKey(VK_END);
        return markedLineShown(window, layout);
      },
      boundMs, END_KEY_PAUSE_MS);
}

// state.range(0): the lines of the first area, 0 for the demo data.
void BM_SignInToWorkspaceLines(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  localservice::LocalService service(dataWithLines(lines));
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
    bool shown = waitForWorkspaceLines(client, WORKSPACE_BOUND_MS, failure);
    const double rowsMs = millisecondsSince(clicked);
    if (shown && lines > 0) {
      shown = waitForLastLine(client, layout, LISTING_BOUND_MS);
      failure = "the last line did not come into the list";
      state.counters["all_listed_ms"] = millisecondsSince(clicked);
    }
    closeProgram(client);
    if (!shown) {
      state.SkipWithError(failure.c_str());
      break;
    }
    state.SetIterationTime(rowsMs / 1000);
  }
  state.counters["lines"] = lines ? lines : 9;
}
BENCHMARK(BM_SignInToWorkspaceLines)->Arg(0)->Apply([](benchmark::internal::Benchmark* b) { asRuns(b, 5); });
// Fewer runs: each lists for minutes.
BENCHMARK(BM_SignInToWorkspaceLines)->Arg(10000)->Apply([](benchmark::internal::Benchmark* b) { asRuns(b, 3); });

}  // namespace
}  // namespace windowbench
