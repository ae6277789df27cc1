// DrelkIP.exe, the DNS and route helper: started by the client once per run, with
// administrator rights, to set the DNS server and the listed routes while a tunnel is up.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/SystemLibrary.h"
#include "iphelper/AdminOnlyFiles.h"
#include "iphelper/HelperJournal.h"
#include "iphelper/HelperLoop.h"
#include "iphelper/StartingClient.h"
#include "iphelper/portable/HelperArgs.h"
#include "logkit/LogKit.h"

namespace {

// DrelkIP runs elevated: its log goes beside its journal, where only the administrators
// write, and nowhere when that folder cannot be made so. It holds the last run.
void startLog() {
  const std::wstring folder = iphelper::adminOnlyFolder();
  if (folder.empty() || !iphelper::makeAdminOnlyFolder(folder)) return;
  logkit::LogManager::instance().startFile(folder + L"\\DrelkIP.log");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  base::keepDllSearchInSystemFolder();
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return 0;
  std::vector<std::wstring> args(argv + (count > 0 ? 1 : 0), argv + count);
  LocalFree(argv);
  iphelper::HelperArgs parsed;
  if (!iphelper::parseHelperArgs(args, parsed)) return 0;
  startLog();
  const base::UniqueHandle client = iphelper::openStartingClient();
  iphelper::HelperContext context;
  context.clientProcess = client.get();
  return iphelper::runHelper(parsed, context);
}
