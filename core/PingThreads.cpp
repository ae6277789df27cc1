#include "core/PingThreads.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/PingServer.h"
#include "core/AppState.h"
#include "core/WorkerContext.h"
#include "base/SystemError.h"
#include "base/ThreadHandle.h"
#include "core/Logging.h"

namespace core {

namespace {

constexpr int32_t LATENCY_UNREACHABLE = -1;
constexpr int NO_SLOT = -1;

// The lowest-numbered slot that never held a ping or whose ping has ended, waiting for
// one to end when all five run; NO_SLOT when the wait itself fails.
int freeSlot(base::UniqueHandle (&slots)[PING_SLOT_COUNT]) {
  for (;;) {
    HANDLE running[PING_SLOT_COUNT];
    for (int i = 0; i < PING_SLOT_COUNT; ++i) {
      if (!slots[i] || WaitForSingleObject(slots[i].get(), 0) == WAIT_OBJECT_0) return i;
      running[i] = slots[i].get();
    }
    // No time limit: a ping ends after its echoes (each waits at most ECHO_TIMEOUT_MS)
    // or its preset delay's wait, and after the window has handled its one reply.
    if (WaitForMultipleObjects(PING_SLOT_COUNT, running, FALSE, INFINITE) == WAIT_FAILED) return NO_SLOT;
  }
}

// Four times the preset delay, kept clear of INFINITE.
DWORD presetWaitMs(int32_t presetDelay) {
  const uint64_t wait = static_cast<uint64_t>(presetDelay) * PRESET_DELAY_WAIT_FACTOR;
  return wait >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(wait);
}

}  // namespace

DWORD WINAPI PingAllThread(LPVOID argument) {
  const WorkerJobPtr sweep(static_cast<WorkerJob*>(argument));
  const Command& command = sweep->command;
  const WorkerEnv env = resolveWorkerContext(sweep->context);
  HandOver handOver(env.marks.ping);
  handOver.takeOver();
  std::vector<ServerRecord> lines;
  env.state.listServers(command.text ? command.text : L"", command.flags, lines);
  base::UniqueHandle slots[PING_SLOT_COUNT];
  for (const ServerRecord& line : lines) {
    if (!handOver.isActive()) break;
    const int slot = freeSlot(slots);
    // A newer sweep may have taken over while all five slots were busy.
    if (slot == NO_SLOT || !handOver.isActive()) break;
    auto job = std::make_unique<PingJob>(PingJob{line, command, sweep->context});
    job->command.text = job->command.text2 = nullptr;
    base::UniqueHandle thread = base::startThread(PingServerThread, job.get());
    if (thread) {
      job.release();  // the ping's thread owns it now
      slots[slot] = std::move(thread);
    } else {
      const DWORD error = GetLastError();
      DRELK_LOG_INFO("ping of a line not started: %ls", base::systemErrorText(error).c_str());
    }
    Sleep(PING_START_SPACING_MS);
  }
  // The pings still running finish and reply on their own.
  handOver.finish();
  return 0;
}

DWORD WINAPI PingServerThread(LPVOID argument) {
  const std::unique_ptr<PingJob> job(static_cast<PingJob*>(argument));
  const WorkerEnv env = resolveWorkerContext(job->context);
  ServerRecord& line = job->record;
  if (line.latency > 0) {
    // Measured by an earlier sweep: reported again as it is.
  } else if (line.presetDelay > 0) {
    Sleep(presetWaitMs(line.presetDelay));
    line.latency = line.presetDelay;
  } else {
    pingServer(line, env.pingNetwork);
    if (line.latency == 0) line.latency = LATENCY_UNREACHABLE;
  }
  // Only the latency goes back, and only to a line still listed: a new list that came
  // while the ping ran keeps its own lines and keys.
  env.state.updateLatency(line.area, line.id, line.latency);
  const CommandResult result = {LIST_PING, &line, nullptr, 0, 0};
  sendCommandResult(job->command, LIST_SERVERS, result);
  return 0;
}

}  // namespace core
