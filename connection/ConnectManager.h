#pragma once
// The connection manager: the one object of the connection engine inside the client. It
// owns what the connection threads share: the stop request of dialled connections, the
// engine's output pipe (under one lock), DrelkIP's control with the DNS setting captured
// before the first connection, the PAC server, and the gate that lets one engine thread
// work at a time. The dispatcher makes it before the first connection thread and frees it
// on STOP; the threads reach it through a ManagerHold and the manager's methods.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "connection/DialGate.h"
#include "connection/DialStop.h"
#include "connection/HelperControl.h"
#include "connection/HelperStarter.h"
#include "connection/PacServer.h"
#include "connection/portable/EngineArgs.h"

namespace core {
class AppState;
}  // namespace core

namespace connection {

class ICertificateCalls;
class IRasApi;
class FileProxyStore;
class ProxyOptionStore;

// How long a new engine thread waits for the one before it to end (after asking it to
// stop), and again after the stale-engine clean-up.
constexpr DWORD ENGINE_GATE_WAIT_MS = 15000;
// How long shut-down waits for the connection threads to end after asking them to stop:
// an engine ends at once, a dial's hang-up and the entry's deletion take a few seconds.
constexpr DWORD CONNECTION_THREADS_END_WAIT_MS = 15000;

// What a manager works with; null or zero members take the process's own.
struct ConnectionContext {
  core::AppState* state = nullptr;
  // None: the process's own, WinINet or the options file as its settings say.
  ProxyOptionStore* proxyStore = nullptr;
  uint16_t pacFirstPort = PAC_FIRST_PORT;
  uint16_t engineSocksPort = ENGINE_SOCKS_PORT;
  uint16_t engineHttpPort = ENGINE_HTTP_PORT;
  // Tunnel dials and DrelkIP.
  IRasApi* ras = nullptr;
  ICertificateCalls* certificates = nullptr;
  DialGate* dialGate = nullptr;
  IHelperStarter* helperStarter = nullptr;
  HelperNames helperNames;
  // None: the system's, read when the manager is made.
  const LanSetting* lanSetting = nullptr;
};

// One engine thread works at a time; a newer one asks the older to stop and waits for it,
// never without a bound.
class EngineGate {
 public:
  EngineGate();
  // True once this thread may start its engine; false when the older thread did not end
  // in time even after the stale-engine clean-up.
  bool enter(class CConnectManager& manager);
  void leave();
  // True when no engine thread works (waits up to timeoutMs for that).
  bool waitUntilFree(DWORD timeoutMs);

 private:
  base::CriticalSection lock_;
  bool taken_ = false;
  base::UniqueHandle free_;  // manual-reset, set while not taken
};

class CConnectManager {
 public:
  // The manager, made with the context on first use; one already made keeps its own. The
  // dispatcher makes it before it starts any thread that uses it, so the connection
  // threads only ever find it made. What the context points to outlives the manager.
  static CConnectManager& getInstance(const ConnectionContext& context);
  // STOP: asks the connection threads to stop and waits (bounded) until every thread that
  // holds the manager has let go, then stops the PAC server, tells DrelkIP to quit, and
  // frees the manager; a thread that did not end in time keeps it. Nothing without one.
  static void shutdown();

  CConnectManager(const CConnectManager&) = delete;
  CConnectManager& operator=(const CConnectManager&) = delete;

  // DISCONNECT: the stop word to a running engine, and a stop request for every dial
  // posted before it.
  void requestStop();
  // The dial threads: the stop requests so far (the mark of a DIAL taken now), and the
  // requests to wait on.
  uint32_t stopRequests() const { return dialStop_.requests(); }
  const DialStop& dialStop() const { return dialStop_; }

  // The engine thread: the gate (true once this thread may start its engine, having asked
  // an older one to stop), the engine's output pipe (its write end, set and closed by the
  // engine thread, which the stop word goes into), and the PAC server's port (0: it did
  // not start). The pipe is never closed while a write is in it; one set once shut-down
  // began gets the word at once.
  bool enterEngineGate() { return engineGate_.enter(*this); }
  void leaveEngineGate() { engineGate_.leave(); }
  void setEnginePipe(HANDLE writeEnd);
  void closeEnginePipe();
  bool writeStopWord();
  uint16_t pacPort() const { return pacServer_.port(); }

  // SET_ROUTING: the command to DrelkIP, started first when it does not run; false when
  // it does not run.
  bool commandHelper(uint16_t command, uint16_t routeMode) { return helper_.send(command, routeMode); }

  core::AppState& state() const;
  ProxyOptionStore& proxyStore() const;
  DialGate& dialGate() const;
  const ConnectionContext& context() const { return context_; }

 private:
  friend class ManagerHold;
  explicit CConnectManager(const ConnectionContext& context);
  ~CConnectManager();
  IHelperStarter& helperStarter() const;
  // Shut-down has begun: no thread gets a hold any more.
  bool closing();
  // True once no thread holds the manager (waits up to timeoutMs for that).
  bool waitUntilUnheld(DWORD timeoutMs);

  const ConnectionContext context_;
  // Under the process-wide manager lock.
  bool closing_ = false;
  int holds_ = 0;
  base::UniqueHandle unheld_;  // manual-reset, set while no thread holds the manager
  std::unique_ptr<FileProxyStore> optionsFile_;  // the process's own store when its settings ask for the file
  DialStop dialStop_;
  base::CriticalSection pipeLock_;
  base::UniqueHandle enginePipe_;
  EngineGate engineGate_;
  HelperControl helper_;
  CPacServer pacServer_;
};

// A connection thread's hold on the manager, for the whole of the thread. Shut-down waits
// (bounded) until every hold is let go before it frees the manager; a thread that starts
// once shut-down has begun gets no manager, and ends without touching one.
class ManagerHold {
 public:
  ManagerHold();
  ~ManagerHold();
  ManagerHold(const ManagerHold&) = delete;
  ManagerHold& operator=(const ManagerHold&) = delete;
  explicit operator bool() const { return manager_ != nullptr; }
  CConnectManager& operator*() const { return *manager_; }
  CConnectManager* operator->() const { return manager_; }

 private:
  CConnectManager* manager_ = nullptr;
};

}  // namespace connection
