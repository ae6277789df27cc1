#include "core/ListServersThread.h"

#include <vector>

#include "core/AppState.h"
#include "core/WorkerContext.h"
#include "core/Command.h"

namespace core {

std::atomic<uint8_t> g_listingActive{0};
MarkedThread g_listingThread;

namespace {
HandOver g_listingHandOver(g_listingActive, g_listingThread);
}

DWORD WINAPI ListServersThread(LPVOID argument) {
  const WorkerJobPtr job(static_cast<WorkerJob*>(argument));
  const Command& command = job->command;
  g_listingHandOver.takeOver();
  std::vector<ServerRecord> lines;
  resolveWorkerContext(job->context)
      .state.listServers(command.text ? command.text : L"", command.flags, lines);
  const CommandResult begin = {LIST_BEGIN, nullptr, nullptr, 0, 0};
  sendCommandResult(command, command.code, begin);
  for (ServerRecord& line : lines) {
    if (!g_listingHandOver.isActive()) break;  // a newer listing takes over; no closing reply
    const CommandResult row = {LIST_ROW, &line, nullptr, 0, 0};
    sendCommandResult(command, command.code, row);
  }
  g_listingHandOver.finish();
  return 0;
}

}  // namespace core
