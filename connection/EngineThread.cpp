#include "connection/EngineThread.h"

#include <shellapi.h>

#include <ctime>
#include <memory>
#include <string>

#include "base/SystemError.h"
#include "connection/ConnectManager.h"
#include "connection/ProcessStamp.h"
#include "connection/ProxySession.h"
#include "connection/StaleEngine.h"
#include "connection/portable/EngineOutput.h"
#include "core/AppState.h"
#include "core/Command.h"
#include "core/WorkerContext.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/portable/AccelMode.h"
#include "core/portable/ConnectionEventCodes.h"
#include "core/portable/PathText.h"
#include "core/portable/TextIds.h"

namespace connection {

namespace {

constexpr DWORD ENGINE_POLL_PAUSE_MS = 50;
// A silent engine is sent the stop word after this many empty polls (about 2.5 s).
constexpr int ENGINE_SILENT_POLLS_MAX = 100;
constexpr UINT ENGINE_END_EXIT_CODE = 0;
constexpr UINT MONITOR_END_EXIT_CODE = 0;
constexpr uint32_t FIRST_VISTA_VERSION = 0x600;

DWORD pauseByClockMs() { return static_cast<DWORD>(time(nullptr) % 1000); }

class EngineRun {
 public:
  EngineRun(CConnectManager& manager, const core::Command& command)
      : m_(manager), state_(manager.state()), command_(command) {}

  void run() {
    // The older thread's last event reaches the window before this one's first.
    if (!m_.enterEngineGate()) {
      DRELK_LOG_INFO("engine not started: the older engine thread did not end");
      send(core::EVENT_OPEN_PORT);
      send(core::EVENT_DISCONNECTED);
      return;
    }
    send(core::EVENT_OPEN_PORT);
    runInGate();
    // Still in the gate: a newer thread's first event follows this one's last.
    send(core::EVENT_DISCONNECTED);
    m_.leaveEngineGate();
  }

 private:
  void send(WPARAM event) {
    if (command_.replyWindow) SendMessageW(command_.replyWindow, command_.replyMessage, event, 0);
  }

  void runInGate() {
    const int32_t mode = core::accelModeOf(command_.flags);
    const uint16_t pacPort = m_.pacPort();
    if (pacPort == 0 || (mode != core::ACCEL_ALL && mode != core::ACCEL_PART)) {
      DRELK_LOG_INFO("engine not started: no PAC server or proxy mode %d", mode);
      return;
    }
    pacUrl_ = L"http://127.0.0.1:" + std::to_wstring(pacPort) + (mode == core::ACCEL_ALL ? L"/all.pac" : L"/part.pac");
    send(core::EVENT_CONNECT_DEVICE);
    if (startEngine()) supervise();
    finish();
  }

  bool buildParameters(std::wstring& parameters, HANDLE outputWrite) {
    if (!command_.text || !state_.findServer(command_.text, line_)) {
      DRELK_LOG_INFO("engine not started: the line is not in the store");
      return false;
    }
    EngineArgsInput input;
    for (const core::ServerEntry& entry : line_.entries) input.line.hosts.emplace_back(entry.host);
    if (!line_.entries.empty()) {
      input.line.port = line_.entries[0].port;
      input.line.method = line_.entries[0].method;
    }
    input.line.multiIp = line_.multiIp;
    input.key = state_.getConnectPassword();
    input.user = state_.getConnectUserName();
    input.socksPort = m_.context().engineSocksPort;
    input.httpPort = m_.context().engineHttpPort;
    input.nowSeconds = static_cast<uint64_t>(time(nullptr));
    input.preVista = (state_.getOsVersion() & 0xFFFF) < FIRST_VISTA_VERSION;
    input.clientPid = GetCurrentProcessId();
    input.outputHandle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(outputWrite));
    const EngineArgsError error = buildEngineArgs(input, parameters);
    if (error != EngineArgsError::NONE) {
      DRELK_LOG_INFO("engine not started: the line's data is refused (%d)", static_cast<int>(error));
      return false;
    }
    return true;
  }

  bool startEngine() {
    // The engine's output and error go into this pipe; the client keeps its write end
    // too (the stop word). The engine's input pipe is never written.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    base::UniqueHandle outputWrite, inputRead;
    if (!CreatePipe(outputRead_.out(), outputWrite.out(), &inherit, 0) ||
        !CreatePipe(inputRead.out(), inputWrite_.out(), &inherit, 0))
      return false;
    // Only the engine's own ends are inherited.
    SetHandleInformation(outputRead_.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inputWrite_.get(), HANDLE_FLAG_INHERIT, 0);
    const HANDLE outWrite = outputWrite.get();
    m_.setEnginePipe(outputWrite.release());  // the manager owns the write end now

    std::wstring parameters;
    if (!buildParameters(parameters, outWrite)) return false;
    const std::wstring workDir = state_.getWorkDir();
    const std::wstring program = core::joinPath(workDir, ENGINE_PROGRAM_NAME);
    if ((state_.getOsVersion() & 0xFFFF) < FIRST_VISTA_VERSION) {
      SHELLEXECUTEINFOW info = {};
      info.cbSize = sizeof(info);
      info.fMask = SEE_MASK_NOCLOSEPROCESS;
      info.lpVerb = L"open";
      info.lpFile = program.c_str();
      info.lpParameters = parameters.c_str();
      info.lpDirectory = workDir.c_str();
      info.nShow = SW_HIDE;
      if (!ShellExecuteExW(&info) || !info.hProcess) return false;
      engine_.reset(info.hProcess);
    } else {
      std::wstring commandLine = L"\"" + program + L"\" " + parameters;
      STARTUPINFOW startup = {};
      startup.cb = sizeof(startup);
      startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_HIDE;
      startup.hStdInput = inputRead.get();
      startup.hStdOutput = outWrite;
      startup.hStdError = outWrite;
      PROCESS_INFORMATION info = {};
      if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                          workDir.c_str(), &startup, &info)) {
        const DWORD error = GetLastError();
        DRELK_LOG_INFO("engine did not start: %ls", base::systemErrorText(error).c_str());
        return false;
      }
      const base::UniqueHandle thread(info.hThread);  // not waited for
      engine_.reset(info.hProcess);
    }
    stampOf(engine_.get(), engineStamp_);
    return true;
  }

  // Returns when the engine has ended or was ended.
  void supervise() {
    EngineOutputScanner scanner;
    int idle = 0;
    bool ready = false;
    for (;;) {
      DWORD waiting = 0;
      PeekNamedPipe(outputRead_.get(), nullptr, 0, nullptr, &waiting, nullptr);
      ++idle;
      if (waiting > 0) {
        idle = 0;
        char text[ENGINE_READ_MAX_BYTES + 1];
        DWORD got = 0;
        if (!ReadFile(outputRead_.get(), text, ENGINE_READ_MAX_BYTES, &got, nullptr)) got = 0;
        const EngineWords words = scanner.feed(std::string_view(text, got));
        if (words.stop || words.remoteError) {
          endEngine();
          return;
        }
        if (words.ready && !ready) {
          ready = true;
          if (!becomeReady()) {
            endEngine();
            return;
          }
        }
      } else if (idle > ENGINE_SILENT_POLLS_MAX && !ready) {
        // The next read brings the word back as the stop word.
        m_.writeStopWord();
      } else {
        Sleep(ENGINE_POLL_PAUSE_MS);
        ++idle;
      }
      if (WaitForSingleObject(engine_.get(), 0) != WAIT_TIMEOUT) return;
    }
  }

  // The ready sequence; false when the system proxy could not be pointed at the script.
  bool becomeReady() {
    send(core::EVENT_CONNECT_DEVICE);
    Sleep(pauseByClockMs());
    send(core::EVENT_AUTH_PROJECT);
    Sleep(pauseByClockMs());
    if (line_.name[0]) state_.setAccLineText(line_.name);
    if (line_.area[0]) state_.setAccAreaText(line_.area);
    // The watchdog starts once the journal names this session and before anything is
    // switched: a client that dies at any moment after the switch leaves someone to put
    // the settings back.
    const auto startWatchdog = [this] {
      monitor_ = startMonitor(state_.getWorkDir(), engineStamp_.pid);
      if (!monitor_) DRELK_LOG_INFO("watchdog did not start; the connection goes on without it");
    };
    // Connected only once the system proxy really names the script.
    if (!switchToPac(m_.proxyStore(), proxyJournalPath(state_.getWorkDir()), pacUrl_, currentProcessStamp(),
                     engineStamp_, startWatchdog)) {
      return false;
    }
    proxySwitched_ = true;
    send(core::EVENT_CONNECTED);
    return true;
  }

  void endEngine() {
    TerminateProcess(engine_.get(), ENGINE_END_EXIT_CODE);
    send(core::CONN_DISCONNECTING);
  }

  void finish() {
    m_.closeEnginePipe();
    state_.setAccLineText(core::langToken(core::TEXT_STD_ACCLINENONE));
    // The watchdog goes first, so it never acts on a session that is being closed.
    if (monitor_) TerminateProcess(monitor_.get(), MONITOR_END_EXIT_CODE);
    if (proxySwitched_ &&
        restoreFromJournal(m_.proxyStore(), proxyJournalPath(state_.getWorkDir())) != RestoreResult::RESTORED) {
      DRELK_LOG_INFO("proxy settings not restored; the journal is kept for the next start");
    }
  }

  CConnectManager& m_;
  core::AppState& state_;
  const core::Command& command_;
  core::ServerRecord line_ = {};
  std::wstring pacUrl_;
  base::UniqueHandle outputRead_;
  base::UniqueHandle inputWrite_;
  base::UniqueHandle engine_;
  base::UniqueHandle monitor_;
  ProcessStamp engineStamp_;
  bool proxySwitched_ = false;
};

}  // namespace

DWORD WINAPI EngineThread(LPVOID argument) {
  const core::WorkerJobPtr job(static_cast<core::WorkerJob*>(argument));
  const ManagerHold hold;
  if (!hold) return 0;  // the client closes: no engine is started any more
  EngineRun(*hold, job->command).run();
  return 0;
}

}  // namespace connection
