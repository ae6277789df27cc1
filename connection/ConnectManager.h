#pragma once
// The connection manager: the one object of the connection engine inside the client. It
// owns what the connection threads share: the stop request of dialled connections, the
// engine's output pipe (under one lock), the DNS and route helper's event, section and
// process with the client's liveness mutex, the PAC server, the default route and its
// DNS setting captured before the first connection, and the gate that lets one engine
// thread work at a time.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include <cstdint>
#include <memory>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "connection/DialGate.h"
#include "connection/DialStop.h"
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

// A DNS server address text as the client keeps it.
constexpr size_t SAVED_DNS_CHARS = 42;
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
  // The manager, made with the process's own context on first use (by the dispatcher,
  // before it starts any thread that uses it).
  static CConnectManager& getInstance();
  // Makes the manager with a context of the caller's (tests), when none exists yet.
  static CConnectManager& createInstance(const ConnectionContext& context);
  // STOP: asks the connection threads to stop and waits (bounded) until every thread that
  // holds the manager has let go, then stops the PAC server, tells the DNS and route
  // helper to quit, and frees the manager; a thread that did not end in time keeps it.
  static void shutdown();

  CConnectManager(const CConnectManager&) = delete;
  CConnectManager& operator=(const CConnectManager&) = delete;

  // The engine's output pipe (its write end): set and closed by the engine thread; the
  // dispatcher's DISCONNECT writes the stop word into it. One lock: the pipe is never
  // closed while a write is in it. A pipe set once shut-down began gets the word at once.
  void setEnginePipe(HANDLE writeEnd);
  void closeEnginePipe();
  bool writeStopWord();
  // DISCONNECT: the stop word to a running engine, and a stop request for every dial
  // posted before it.
  void requestStop();

  core::AppState& state() const;
  ProxyOptionStore& proxyStore() const;
  DialGate& dialGate() const;
  IHelperStarter& helperStarter() const;
  const ConnectionContext& context() const { return context_; }

  DialStop dialStop;                 // the stop request of dialled connections
  base::UniqueHandle helperEvent;    // the DNS and route helper's named event
  base::UniqueHandle helperSection;  // its named section
  base::UniqueHandle helperProcess;  // DrelkIP once it started
  base::UniqueHandle clientMutex;    // held while the manager lives: DrelkIP's sign of the client
  base::CriticalSection helperLock;  // one SET_ROUTING at a time starts DrelkIP
  CPacServer pacServer;
  // The default route and its interface's DNS setting before the first connection: the
  // route DrelkIP changes while a tunnel is up, and what it puts back.
  MIB_IPFORWARDROW defaultRoute = {};
  wchar_t savedDns1[SAVED_DNS_CHARS] = {};
  wchar_t savedDns2[SAVED_DNS_CHARS] = {};
  bool dnsFromDhcp = true;
  EngineGate engineGate;

 private:
  friend class ManagerHold;
  explicit CConnectManager(const ConnectionContext& context);
  ~CConnectManager();
  // Shut-down has begun: no thread gets a hold any more.
  bool closing();
  // True once no thread holds the manager (waits up to timeoutMs for that).
  bool waitUntilUnheld(DWORD timeoutMs);

  ConnectionContext context_;
  // Under the process-wide manager lock.
  bool closing_ = false;
  int holds_ = 0;
  base::UniqueHandle unheld_;  // manual-reset, set while no thread holds the manager
  std::unique_ptr<FileProxyStore> optionsFile_;  // the process's own store when its settings ask for the file
  base::CriticalSection pipeLock_;
  base::UniqueHandle enginePipe_;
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

 private:
  CConnectManager* manager_ = nullptr;
};

// The dispatcher's entries (core/CommandWorkers.cpp).
void ensureConnectionManager();
void disconnectRunningConnection();
void shutdownConnectionManager();
uint32_t connectionStopRequests();

}  // namespace connection
