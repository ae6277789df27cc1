// The client's entry point: start-up in a fixed order, the message loop on this (the UI)
// thread, and the ordered shut-down.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/CrashDump.h"
#include "Net/NetProcessor.h"
#include "core/Dispatcher.h"
#include "core/LanguageTexts.h"
#include "base/Files.h"
#include "base/HandleOwner.h"
#include "base/ThreadHandle.h"
#include "core/Logging.h"
#include "base/MessageWait.h"
#include "connection/ConnectManager.h"
#include "connection/ConnectionWorkers.h"
#include "connection/ProxySession.h"
#include "core/SingleInstance.h"
#include "core/VpnException.h"
#include "core/portable/ResourceIds.h"
#include "core/portable/StartupArgs.h"
#include "core/portable/TextIds.h"
#include "core/portable/Version.h"
#include "ui/VpnView.h"
#include "windowkit/KitResources.h"
#include "windowkit/MessageLoop.h"
#include "windowkit/MultiLanguage.h"

namespace {

// How long shut-down waits for the dispatcher to finish STOP.
constexpr DWORD DISPATCHER_STOP_WAIT_MS = 25000;
// Where the COM start-up failure is reported from, as its message names it.
constexpr int COM_INIT_FAILURE_LINE = 85;

std::vector<std::wstring> splitCommandLine(const wchar_t* commandLine) {
  std::vector<std::wstring> args;
  // CommandLineToArgvW takes an empty text as a request for the program's own name.
  if (!commandLine || !*commandLine) return args;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(commandLine, &count);
  if (!argv) return args;
  for (int i = 0; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

int showStartupError(const std::wstring& text) {
  std::wstring caption = core::languageTexts().textOf(core::TEXT_MB_TIP_CAP);
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

// The skin archive as a heap copy of the program's resource; it stays allocated until
// the process ends, as the kit reads skins from it. Null when the resource is missing,
// cannot be loaded or is empty.
const unsigned char* copySkinArchive(HINSTANCE instance, size_t& size) {
  size = 0;
  std::string_view bytes;
  if (base::resourceBytes(instance, MAKEINTRESOURCEW(IDR_SKIN_ZIP), L"ZIP", bytes) !=
          base::ResourceRead::OK ||
      bytes.empty())
    return nullptr;
  auto* copy = new (std::nothrow) unsigned char[bytes.size()];
  if (!copy) return nullptr;
  memcpy(copy, bytes.data(), bytes.size());
  size = bytes.size();
  return copy;
}

std::wstring appDataFolderOrProgramFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, TRUE)) return folder;
  return windowkit::instancePath();
}

// COM for the UI thread, from start-up to the end of runClient. The main window is made
// after it and so destroyed before it, on every way out: the window's web browsers are COM
// objects, and they must be released while COM still runs.
class ComApartment {
 public:
  ComApartment() : result_(CoInitialize(nullptr)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ok() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

// Start-up steps 2 to 12 and the shut-down; a VpnException leaves it to wWinMain.
int runClient(HINSTANCE instance, LPWSTR commandLine) {
  // 2. Logging, only when "-log" comes first.
  const core::StartupOptions options = core::parseStartupArgs(splitCommandLine(commandLine));
  if (options.logEnabled) {
    core::g_logEnabled = 1;
    logkit::LogManager::instance().start();
  }
  DRELK_LOG_INFO("client starting, data version %d", core::APP_VERSION);

  // A session that did not end cleanly (power loss, client and watchdog killed) left the
  // system proxy pointing at a PAC server that is gone: the user's settings come back
  // before anything else.
  connection::restoreUnfinishedSession(connection::proxyJournalPath(
      core::formWorkFolder(appDataFolderOrProgramFolder(), core::APP_VERSION)));

  // 3. One client at a time: a second start raises the first one's window and ends.
  base::UniqueHandle instanceMutex(CreateMutexW(nullptr, FALSE, core::INSTANCE_MARKER));
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    BOOL found = FALSE;
    EnumWindows(core::activateRunningInstance, reinterpret_cast<LPARAM>(&found));
    if (found) {
      DRELK_LOG_INFO("another client is running; its window was raised");
      return 1;
    }
  }

  // 4. COM for the UI thread.
  ComApartment com;
  if (!com.ok())
    return showStartupError(core::VpnException(core::EXC_COM_INIT, L"main", COM_INIT_FAILURE_LINE).message);

  // 5. and 6. The kit: instance, resource folder, skin archive.
  windowkit::setInstance(instance);
  windowkit::setResourceFolder(windowkit::instancePath());
  windowkit::setLanguageTable(&core::languageTexts());
  size_t skinSize = 0;
  const unsigned char* skin = copySkinArchive(instance, skinSize);
  if (!skin) return 0;
  windowkit::setResourceArchive(skin, skinSize);

  // 7. The per-user work folder.
  const std::wstring workDir = core::formWorkFolder(appDataFolderOrProgramFolder(), core::APP_VERSION);
  core::AppState::getInstance().setWorkDir(workDir);
  DRELK_LOG_INFO("work folder: %ls", workDir.c_str());

  // 8. The dispatcher.
  core::CommandQueue& queue = core::CommandQueue::getInstance();
  base::UniqueHandle dispatcher;
  // The dispatcher hands the service codes to the service client and the connection codes
  // to the connection engine, whose manager it makes over the process's own context.
  static const connection::ConnectionContext connectionContext;
  static const core::CommandWorkers workers = connection::clientCommandWorkers(connectionContext);
  static core::DispatcherSetup setup;
  setup.startServiceWorker = net::startCommandWorker;
  setup.workers = &workers;
  if (!queue.dispatcherThread) {
    dispatcher = base::startThread(core::DispatcherThread, &setup);
    queue.dispatcherThread = dispatcher.get();
  }

  // 9. to 11. The main window, hidden and centred; its pages decide when it shows.
  auto view = std::make_unique<ui::CVpnView>();
  if (options.forceUnpack) view->forceUnpack = true;
  HWND window = view->create(nullptr, L"", WS_POPUP, 0);
  if (window) {
    view->centerWindow();
    SetPropW(window, core::INSTANCE_MARKER, reinterpret_cast<HANDLE>(1));
    // 12. Until WM_QUIT.
    windowkit::messageLoop();
  } else {
    DRELK_LOG_INFO("main window not created: %ls", view->skinError().c_str());
  }
  DRELK_LOG_INFO("message loop ended");

  // Shut-down.
  if (window) RemovePropW(window, core::INSTANCE_MARKER);
  core::Command stop = {};
  stop.code = core::STOP;
  queue.post(stop);
  // The window still exists and workers may be inside SendMessageW to it: their
  // messages are handled while waiting, so the dispatcher can reach STOP.
  if (dispatcher) {
    DWORD waited = base::waitHandlingSentMessages(dispatcher.get(), DISPATCHER_STOP_WAIT_MS);
    DRELK_LOG_INFO("dispatcher %s", waited == WAIT_OBJECT_0 ? "stopped" : "did not stop in time");
  }
  instanceMutex.reset();
  // Destroying the object destroys its window (a late worker's send then fails at once)
  // and releases its web browsers; COM ends after it, when com goes.
  view.reset();
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
  // 1. Crash dump for exceptions nobody handles, system and C++ alike.
  core::installCrashDumpHandlers();
  try {
    return runClient(instance, commandLine);
  } catch (const core::VpnException& failure) {
    // A missing skin control and the like: shown, then the process ends without the
    // shut-down steps.
    showStartupError(failure.message);
    return 0;
  }
}
