#pragma once
// The local PAC HTTP server: serves the proxy auto-configuration scripts of the work
// folder's "pac" folder to WinINet, on 127.0.0.1 only, over one I/O completion port with
// a pool of worker threads.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

#include "base/HandleOwner.h"
#include "base/Lock.h"
#include "base/SocketOwner.h"

namespace connection {

// The first port tried; the next ones follow while a bind fails.
constexpr uint16_t PAC_FIRST_PORT = 81;
constexpr int PAC_PORT_TRIES = 200;
constexpr int PAC_LISTEN_BACKLOG = 256;
// Open connections beyond this are closed as soon as they are accepted: WinINet opens a
// few, and nobody else has reason to hold one.
constexpr size_t PAC_CONNECTIONS_MAX = 256;
// A request head must arrive, and a response must leave, within this time of its start;
// a slow sender cannot hold a connection by trickling bytes.
constexpr DWORD PAC_REQUEST_DEADLINE_MS = 10000;
// How often a timer looks for connections past their deadline.
constexpr DWORD PAC_SWEEP_INTERVAL_MS = 500;
// How long stop() waits for the accept thread, and that thread for the workers.
constexpr DWORD PAC_STOP_WAIT_MS = 10000;
// The file transmission's send size.
constexpr DWORD PAC_TRANSMIT_CHUNK_BYTES = 1024;

struct PacConnection;

// How a connection ends.
enum class PacClose {
  // The peer may have sent bytes not read yet, over which a close resets the connection:
  // the end of whatever was sent goes out first.
  SEND_END_FIRST,
  // The answer went out whole and nothing more came: closing alone is graceful.
  AFTER_WHOLE_ANSWER,
};

class CPacServer {
 public:
  CPacServer();
  ~CPacServer();  // stops
  CPacServer(const CPacServer&) = delete;
  CPacServer& operator=(const CPacServer&) = delete;

  // Binds 127.0.0.1 at firstPort or the next port that binds, then starts the accept
  // thread and the workers. False when nothing could be bound or started; a server runs
  // once.
  bool start(const std::wstring& documentRoot, uint16_t firstPort = PAC_FIRST_PORT);
  // Ends the accept thread, every connection and the workers; waits a bounded time. A
  // worker that does not end in time keeps its connection's memory (never freed under it).
  void stop();

  // The port that bound; 0 before start() succeeded.
  uint16_t port() const { return port_; }
  const std::wstring& documentRoot() const { return documentRoot_; }
  size_t openConnections() const;

 private:
  static DWORD WINAPI AcceptThread(LPVOID server);
  static DWORD WINAPI WorkerThread(LPVOID server);

  static VOID CALLBACK SweepTimer(PVOID server, BOOLEAN);

  void acceptLoop();
  void admit(base::UniqueSocket accepted);
  void wakeAccept();
  void sweepPastDeadline();
  void cleanup();
  void workerLoop();
  void onCompletion(PacConnection* c, bool ok, DWORD bytes);
  void onRequestBytes(PacConnection* c, DWORD bytes);
  void answerRequest(PacConnection* c);
  void serveFile(PacConnection* c, const std::string& name);
  void nextRequest(PacConnection* c);
  bool postReceive(PacConnection* c, bool newRequest);
  bool postSend(PacConnection* c, const char* text, bool thenClose);
  void finish(PacConnection* c, PacClose how = PacClose::SEND_END_FIRST);

  mutable base::CriticalSection lock_;  // guards connections_
  std::list<PacConnection*> connections_;
  base::UniqueHandle completionPort_;
  base::UniqueSocket listener_;
  base::UniqueHandle acceptThread_;
  HANDLE sweepTimer_ = nullptr;  // a timer-queue timer, deleted by cleanup()
  base::UniqueHandle workersEnded_;
  std::atomic<long> liveWorkers_{0};
  long workerCount_ = 0;
  std::atomic<bool> running_{false};  // the accept loop goes on while set
  std::atomic<bool> quitting_{false};
  uint16_t port_ = 0;
  std::wstring documentRoot_;
  bool started_ = false;
  base::WinsockUse winsock_;
};

}  // namespace connection
