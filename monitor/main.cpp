// DrelkMonitor.exe, the watchdog of the high-speed mode: started by the client once the
// engine is ready, it ends the engine and restores the user's proxy settings when the
// client ends while the engine runs.
#include <windows.h>

#include "base/Files.h"
#include "base/SystemLibrary.h"
#include "connection/ProxySession.h"
#include "logkit/LogKit.h"
#include "monitor/Watchdog.h"

namespace {

// The log of the last watchdog beside the program, for why it did nothing.
constexpr wchar_t LOG_FILE_NAME[] = L"DrelkMonitor.log";

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  base::keepDllSearchInSystemFolder();
  // The program lives in the work folder; the journal is beside that folder.
  std::wstring workDir = base::moduleFolder(nullptr);
  logkit::LogManager::instance().startFile(workDir + LOG_FILE_NAME);
  if (!workDir.empty()) workDir.pop_back();
  return monitor::runWatchdog(GetCommandLineW(), connection::proxyJournalPath(workDir));
}
