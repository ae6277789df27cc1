/*
 * Ends every process whose image file name matches the engine's, and starts the monitor program
 * hidden in the work folder. The monitor receives this process's id and the engine's id as
 * arguments. endStaleEngines lists process ids with EnumProcesses, opens each process with
 * terminate and query rights, and compares the file part of its image path case-insensitively.
 */
#include "connection/StaleEngine.h"

#include <psapi.h>

#include <vector>

#include "core/portable/PathText.h"

namespace connection {

const wchar_t ENGINE_PROGRAM_NAME[] = L"DrelkEngine.exe";
const wchar_t MONITOR_PROGRAM_NAME[] = L"DrelkMonitor.exe";

namespace {

// Process ids listed at most; a machine runs far fewer.
constexpr DWORD PROCESS_IDS_MAX = 65536;
constexpr UINT STALE_ENGINE_EXIT_CODE = 0;

std::wstring filePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void endStaleEngines() {
  std::vector<DWORD> ids(1024);
  DWORD bytes = 0;
  for (;;) {
    if (!EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return;
    // A full buffer may mean more ids exist than fit, so it doubles (1024, 2048, …) until
    // EnumProcesses fills less than the buffer or the size reaches 65536.
    if (bytes < ids.size() * sizeof(DWORD) || ids.size() >= PROCESS_IDS_MAX) break;
    ids.resize(ids.size() * 2);
  }
  ids.resize(bytes / sizeof(DWORD));
  for (DWORD id : ids) {
    base::UniqueHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, id));
    // Processes that cannot be opened with both rights are skipped.
    if (!process) continue;
    wchar_t image[MAX_PATH] = {};
    if (!GetProcessImageFileNameW(process.get(), image, MAX_PATH)) continue;
    if (_wcsicmp(filePart(image).c_str(), ENGINE_PROGRAM_NAME) == 0)
      TerminateProcess(process.get(), STALE_ENGINE_EXIT_CODE);
  }
}

base::UniqueHandle startMonitor(const std::wstring& workDir, DWORD enginePid) {
  const std::wstring program = core::joinPath(workDir, MONITOR_PROGRAM_NAME);
  std::wstring commandLine =
      L" " + std::to_wstring(GetCurrentProcessId()) + L" " + std::to_wstring(enginePid);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, workDir.c_str(),
                      &startup, &info))
    return {};
  const base::UniqueHandle thread(info.hThread);  // not waited for
  return base::UniqueHandle(info.hProcess);
}

}  // namespace connection
