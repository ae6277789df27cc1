#pragma once
// What the core worker threads (payload, stored URLs, listings, pings) work with, handed
// in by whoever starts them, and the job each own-thread worker is started with.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/Command.h"
#include "core/HandOverMark.h"

namespace core {

class AppState;
class IPingNetwork;

// Fills bytes with a copy of the payload archive. Returns PAYLOAD_OK, or the status of
// the first step that failed (no resource, not loadable, empty, no memory for the copy).
using PayloadSource = int32_t (*)(std::string& bytes);

// A null member takes the process's own: AppState::getInstance(), the program's payload
// resource, the system's resolver and ICMP calls, the process's hand-over marks. Tests
// give their own.
struct WorkerContext {
  AppState* state = nullptr;
  PayloadSource payloadSource = nullptr;
  IPingNetwork* pingNetwork = nullptr;
  // Through which a newer listing or ping sweep takes over from the running one.
  WorkerMarks* marks = nullptr;
};

// The context with every member filled in.
struct WorkerEnv {
  AppState& state;
  PayloadSource payloadSource;
  IPingNetwork& pingNetwork;
  WorkerMarks& marks;
};
WorkerEnv resolveWorkerContext(const WorkerContext* context);

// What an own-thread worker is started with: its command, whose texts it owns, and its
// context (null: the process's own), which outlives the thread.
struct WorkerJob {
  Command command;
  const WorkerContext* context;
  // Commands that open a connection: the connection engine's count of stop requests when
  // the dispatcher took the command, so a stop asked after it ends it (and none before).
  uint32_t stopMark = 0;
};

// Frees the job and its command's texts: how the worker ends it, whatever happens.
struct WorkerJobDeleter {
  void operator()(WorkerJob* job) const;
};
using WorkerJobPtr = std::unique_ptr<WorkerJob, WorkerJobDeleter>;

// A job that takes over the command's texts (the command keeps none).
WorkerJobPtr makeWorkerJob(Command& command, const WorkerContext* context);

}  // namespace core
