#pragma once
// The workers the dispatcher starts or calls, in one place. Each entry is plugged in
// with one line when its worker exists; an empty entry makes the dispatcher answer
// "not available yet" (STATUS_NOT_AVAILABLE) instead.
#include <windows.h>

#include <cstdint>
#include <functional>

namespace core {

struct CommandWorkers {
  // Own-thread workers, each started with a WorkerJob (core/WorkerContext.h) it owns.
  LPTHREAD_START_ROUTINE extractPayload;  // UNPACK_PAYLOAD
  LPTHREAD_START_ROUTINE loadUrls;        // GET_URLS, flags bit 0
  LPTHREAD_START_ROUTINE pingAll;         // PING_AREA
  LPTHREAD_START_ROUTINE listServers;     // LIST_SERVERS
  LPTHREAD_START_ROUTINE rasDial;         // DIAL and code 20
  LPTHREAD_START_ROUTINE engine;          // START_ENGINE
  LPTHREAD_START_ROUTINE ipHelper;        // SET_ROUTING
  // The connection manager, over the context its layer was handed: made when missing
  // before its threads start (DIAL, code 20, START_ENGINE, SET_ROUTING); DISCONNECT; the
  // shut-down on STOP.
  std::function<void()> ensureConnectionManager;
  std::function<void()> disconnect;
  std::function<void()> shutdownConnection;
  // The connection manager's count of stop requests (DISCONNECT) so far: the dispatcher
  // marks the job of each command that opens a connection with it, in command order.
  std::function<uint32_t()> connectionStopRequests;
};

// The workers of core itself; the layers above plug theirs into a copy (the program
// hands the connection engine's over its context, connection/ConnectionWorkers.h).
const CommandWorkers& builtInCommandWorkers();

}  // namespace core
