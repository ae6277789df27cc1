/*
 * Gives every null member of a WorkerContext the process's own object, and builds worker jobs that
 * take over a command's texts and free them with the job.
 */
#include "core/WorkerContext.h"

#include "core/AppState.h"
#include "core/ExtractPayloadThread.h"
#include "core/PingServer.h"

namespace core {

namespace {

WorkerMarks& processWorkerMarks() {
  static WorkerMarks marks;
  return marks;
}

}  // namespace

WorkerEnv resolveWorkerContext(const WorkerContext* context) {
  // A local all-null context sends a null pointer down the same default path as null members.
  const WorkerContext none;
  const WorkerContext& c = context ? *context : none;
  return WorkerEnv{
      c.state ? *c.state : AppState::getInstance(),
      c.payloadSource ? c.payloadSource : ownPayloadResource,
      c.pingNetwork ? *c.pingNetwork : systemPingNetwork(),
      c.marks ? *c.marks : processWorkerMarks(),
  };
}

void WorkerJobDeleter::operator()(WorkerJob* job) const {
  if (!job) return;
  freeCommandTexts(job->command);
  delete job;
}

WorkerJobPtr makeWorkerJob(Command& command, const WorkerContext* context) {
  WorkerJobPtr job(new WorkerJob{command, context});
  // Cleared after the copy so that only the job owns the texts, and the deleter frees them once.
  command.text = command.text2 = nullptr;
  return job;
}

}  // namespace core
