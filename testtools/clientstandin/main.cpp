// DrelkClientStandIn.exe: a process that plays the client for the watchdog tests. It runs
// the client's real engine thread on one line (the stand-in engine, the real watchdog,
// the journal beside WORK_DIR), writes the proxy settings into the system's WinINet, and
// writes "started" once it runs, "manager made" once the connection manager is (its start
// asks the system for routes and DNS servers), each connection event, and "connected" once
// the engine is up, into STATUS_FILE.
// A window program, as the client is. It then waits to be killed; with "dies-when-connected"
// it ends itself the moment it hears connected, right after the proxy was switched.
//   DrelkClientStandIn WORK_DIR LINE_HOST LINE_PORT METHOD KEY SOCKS_PORT HTTP_PORT STATUS_FILE
//                      [dies-when-connected]
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "base/HandleOwner.h"
#include "base/portable/FixedText.h"
#include "base/Lock.h"
#include "base/ThreadHandle.h"
#include "connection/ConnectManager.h"
#include "connection/EngineThread.h"
#include "connection/ProxyOptionStore.h"
#include "core/AppState.h"
#include "core/Command.h"
#include "core/WorkerContext.h"
#include "core/portable/AccelMode.h"
#include "core/portable/ConnectionEventCodes.h"

namespace {

constexpr UINT EVENT_MESSAGE = WM_APP + 0x40;
// Killed long before this by its test.
constexpr DWORD LIFE_MAX_MS = 5 * 60 * 1000;

// Writes go to the system's WinINet; reads of what was written come back as written, as
// Wine does not keep a script URL (and the engine thread checks it reads back).
class WriteThroughStore final : public connection::ProxyOptionStore {
 public:
  bool read(const std::wstring& name, connection::PerConnectionOptions& out) override {
    base::ScopedLock hold(lock_);
    auto found = written_.find(name);
    if (found == written_.end()) return connection::systemProxyStore().read(name, out);
    out = found->second;
    return true;
  }
  bool write(const std::wstring& name, const connection::PerConnectionOptions& options) override {
    base::ScopedLock hold(lock_);
    written_[name] = options;
    return connection::systemProxyStore().write(name, options);
  }
  void refresh() override { connection::systemProxyStore().refresh(); }
  void activeRasConnections(std::vector<std::wstring>& names) override {
    connection::systemProxyStore().activeRasConnections(names);
  }

 private:
  base::CriticalSection lock_;
  std::map<std::wstring, connection::PerConnectionOptions> written_;
};

const wchar_t* g_statusFile = nullptr;
bool g_diesWhenConnected = false;
constexpr UINT DIED_WHEN_CONNECTED_EXIT_CODE = 9;

void writeStatus(const char* text) {
  FILE* file = _wfopen(g_statusFile, L"a");
  if (!file) return;
  std::fputs(text, file);
  std::fclose(file);
}

LRESULT CALLBACK eventWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EVENT_MESSAGE) {
    char line[64];
    std::snprintf(line, sizeof(line), "event 0x%x\n", static_cast<unsigned>(wParam));
    writeStatus(line);
    if (wParam == core::EVENT_CONNECTED) {
      writeStatus("connected\n");
      if (g_diesWhenConnected) TerminateProcess(GetCurrentProcess(), DIED_WHEN_CONNECTED_EXIT_CODE);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 9 || argc > 10) return 2;
  g_statusFile = argv[8];
  if (argc == 10) {
    if (std::wcscmp(argv[9], L"dies-when-connected") != 0) return 2;
    g_diesWhenConnected = true;
  }
  writeStatus("started\n");
  static core::AppState state;
  state.setWorkDir(argv[1]);
  state.setConnectUserName(L"vpn_standin");
  state.setConnectPassword(argv[5]);
  core::ServerRecord line = {};
  base::copyToField(line.id, L"standin");
  base::copyToField(line.area, L"loopback");
  base::copyToField(line.name, L"stand-in line");
  core::ServerEntry entry = {};
  base::copyToField(entry.host, argv[2]);
  entry.port = _wtoi(argv[3]);
  base::copyToField(entry.method, argv[4]);
  line.entries.push_back(entry);
  line.protocols = core::PROTO_SS;
  state.storeServer(line);

  static WriteThroughStore store;
  connection::ConnectionContext context;
  context.state = &state;
  context.proxyStore = &store;
  context.engineSocksPort = static_cast<uint16_t>(_wtoi(argv[6]));
  context.engineHttpPort = static_cast<uint16_t>(_wtoi(argv[7]));
  connection::CConnectManager::getInstance(context);
  writeStatus("manager made\n");

  WNDCLASSW wc = {};
  wc.lpfnWndProc = eventWindow;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"DrelkClientStandInEvents";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  core::Command command = {};
  command.code = core::START_ENGINE;
  command.replyWindow = window;
  command.replyMessage = EVENT_MESSAGE;
  command.flags = core::packAccelMode(core::ACCEL_ALL);  // all.pac
  command.text = _wcsdup(L"standin");
  core::WorkerJobPtr job = core::makeWorkerJob(command, nullptr);
  base::UniqueHandle thread = base::startThread(connection::EngineThread, job.get());
  if (!thread) return 3;
  job.release();  // the engine thread ends it
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < LIFE_MAX_MS) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const HANDLE waited = thread.get();
    MsgWaitForMultipleObjects(1, &waited, FALSE, 100, QS_ALLINPUT);
  }
  return 0;
}
