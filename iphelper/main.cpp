// DrelkIP.exe, the DNS and route helper: started by the client once per run, with
// administrator rights, to set the DNS server and the listed routes while a tunnel is up.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/SystemLibrary.h"
#include "iphelper/HelperLoop.h"
#include "iphelper/StartingClient.h"
#include "iphelper/portable/HelperArgs.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  base::keepDllSearchInSystemFolder();
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return 0;
  std::vector<std::wstring> args(argv + (count > 0 ? 1 : 0), argv + count);
  LocalFree(argv);
  iphelper::HelperArgs parsed;
  if (!iphelper::parseHelperArgs(args, parsed)) return 0;
  const base::UniqueHandle client = iphelper::openStartingClient();
  iphelper::HelperContext context;
  context.clientProcess = client.get();
  return iphelper::runHelper(parsed, context);
}
