/*
 * Provides the store, hand-over marks and context that workers get by default, starts a worker
 * thread on a job made from a command, pumps the test thread's messages until a thread ends, and
 * builds one-address server records for test listings.
 */
#include "tests/workers/WorkerHarness.h"

#include <cwchar>

#include "base/portable/FixedText.h"

using namespace core;
using namespace support;

AppState& testStore() {
  // Allocated once and never deleted, so no destructor runs for it at process exit.
  static AppState* store = new AppState();
  return *store;
}

WorkerMarks& testMarks() {
  static WorkerMarks marks;
  return marks;
}

const WorkerContext& storeContext() {
  static const WorkerContext context{&testStore(), nullptr, nullptr, &testMarks()};
  return context;
}

base::UniqueHandle startWorker(LPTHREAD_START_ROUTINE worker, Command command,
                               const WorkerContext& context) {
  WorkerJobPtr job = makeWorkerJob(command, &context);
  base::UniqueHandle thread(CreateThread(nullptr, 0, worker, job.get(), 0, nullptr));
  // On failure the handle is empty and the WorkerJobPtr still frees the job.
  if (thread) job.release();  // the worker owns it now
  return thread;
}

bool pumpUntilEnded(HANDLE thread, DWORD timeoutMs) {
  // Polls with a zero wait on each pump round, so messages keep flowing while the worker runs.
  return pumpUntil([thread] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; }, timeoutMs);
}

ServerRecord makeLine(const wchar_t* area, const wchar_t* id, const wchar_t* host, int32_t protocols,
                      int32_t latency, int32_t presetDelay) {
  ServerRecord line = {};
  base::copyToField(line.area, area);
  base::copyToField(line.id, id);
  base::copyToField(line.name, id);
  // Every line gets the same fixed key, its id doubles as its name, and its one entry uses port
  // 1723.
  base::copyToField(line.sskey, L"key");
  ServerEntry entry = {};
  base::copyToField(entry.host, host);
  entry.port = 1723;
  line.entries.push_back(entry);
  line.protocols = protocols;
  line.latency = latency;
  line.presetDelay = presetDelay;
  return line;
}
