// From update.exe's start, which is what the client does on the user's yes, to the new
// client: update.exe started with the local service's offer of the next client version
// (the old client closing, as it does after starting the updater) until the new
// version's main window exists; the process start of the new client is a counter. The
// road test through the window (tests/window/UpdateRoadTest.cpp) prints the time from
// the yes itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "base/Files.h"
#include "testtools/localservice/LocalService.h"
#include "testtools/localservice/ServicePaths.h"
#include "tests/support/TestFiles.h"
#include "tests/startup/ProgramPaths.h"
#include "tests/updater/ClientPrograms.h"
#include "updater/portable/UpdaterArgs.h"

namespace {

constexpr DWORD STEP_BOUND_MS = 120000;
constexpr size_t CLIENT_MAX_BYTES = 64u * 1024 * 1024;
constexpr size_t LOG_MAX_BYTES = 64 * 1024;

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

double secondsSince(LARGE_INTEGER start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void BM_UpdaterStartToNewClientWindow(benchmark::State& state) {
  std::string demo;
  base::readWholeFile(builtPath(DRELK_UPDATE_DEMO_FROM_TESTS, L"DrelkVpn.exe"), FILE_SHARE_READ,
                      CLIENT_MAX_BYTES, demo);
  localservice::ServiceData data = localservice::demoData();
  localservice::offerUpdate(data, demo);
  localservice::LocalService service(data);
  if (demo.empty() || !service.start()) {
    state.SkipWithError("the update demo or the local service is missing");
    return;
  }
  double processSeconds = 0;
  std::string lastLog;
  for (auto _ : state) {
    support::TempFolder folder;
    const std::wstring target = folder / L"DrelkVpn.exe";
    const std::wstring updater = folder / L"update.exe";
    CopyFileW(programPath(L"DrelkVpn.exe").c_str(), target.c_str(), FALSE);
    CopyFileW(programPath(L"update.exe").c_str(), updater.c_str(), FALSE);
    const std::optional<std::wstring> line = updater::formatUpdaterArgs(
        {wide(service.url(localservice::PATH_UPDATE_ZIP)), target,
         wide(service.links().updateZipMd5), L"DrelkVpn.exe"});
    ProgramJobs programs;
    HANDLE oldClient = programs.start(target, L"");
    HWND oldWindow = oldClient ? waitForClientWindow(GetProcessId(oldClient), STEP_BOUND_MS) : nullptr;
    if (!line || !oldWindow) {
      state.SkipWithError("the old client did not start");
      break;
    }

    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!programs.start(updater, *line)) {
      state.SkipWithError("update.exe did not start");
      break;
    }
    PostMessageW(oldWindow, WM_CLOSE, 0, 0);
    // The old client's process is gone once the updater may replace its file.
    DWORD newClient = 0;
    const DWORD begun = GetTickCount();
    while (newClient == 0 && GetTickCount() - begun < STEP_BOUND_MS) {
      for (DWORD pid : processesRunning(target)) {
        if (pid != GetProcessId(oldClient)) newClient = pid;
      }
      if (newClient == 0) Sleep(10);
    }
    processSeconds += secondsSince(start);
    programs.adoptRunning(target);
    HWND window = newClient ? waitForClientWindow(newClient, STEP_BOUND_MS) : nullptr;
    state.SetIterationTime(secondsSince(start));
    if (!window || versionTextOf(target) != DRELK_UPDATE_DEMO_VERSION_TEXT) {
      state.SkipWithError("the new client did not come up");
      break;
    }
    // Where the time went, from the updater's own log.
    base::readWholeFile(folder / L"update.log", FILE_SHARE_READ | FILE_SHARE_WRITE, LOG_MAX_BYTES, lastLog);
  }
  fprintf(stderr, "update.log of the last run:\n%s", lastLog.c_str());
  state.counters["to_new_process_ms"] =
      benchmark::Counter(processSeconds * 1000, benchmark::Counter::kAvgIterations);
  state.counters["package_KiB"] = static_cast<double>(service.files().updateZip.size()) / 1024.0;
}
BENCHMARK(BM_UpdaterStartToNewClientWindow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
