/*
 * Runs one server listing on its own thread: takes over the listing marks, fetches the matching
 * lines once, then replies LIST_BEGIN and one LIST_ROW per line until superseded.
 */
#include "core/ListServersThread.h"

#include <vector>

#include "core/AppState.h"
#include "core/WorkerContext.h"
#include "core/Command.h"

namespace core {

DWORD WINAPI ListServersThread(LPVOID argument) {
  const WorkerJobPtr job(static_cast<WorkerJob*>(argument));
  const Command& command = job->command;
  const WorkerEnv env = resolveWorkerContext(job->context);
  HandOver handOver(env.marks.listing);
  handOver.takeOver();
  std::vector<ServerRecord> lines;
  env.state.listServers(command.text ? command.text : L"", command.flags, lines);
  const CommandResult begin = {LIST_BEGIN, nullptr, nullptr, 0, 0};
  sendCommandResult(command, command.code, begin);
  for (ServerRecord& line : lines) {
    if (!handOver.isActive()) break;  // a newer listing takes over; no closing reply
    const CommandResult row = {LIST_ROW, &line, nullptr, 0, 0};
    sendCommandResult(command, command.code, row);
  }
  // Reached on both the finished and the superseded path, so a newer listing waiting in takeOver
  // can go on.
  handOver.finish();
  return 0;
}

}  // namespace core
