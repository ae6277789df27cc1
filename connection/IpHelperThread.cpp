/*
 * Runs SET_ROUTING on its own thread: it owns the heap job, holds the connection manager, passes
 * both halves of the flags to commandHelper, then replies with a status.
 */
#include "connection/IpHelperThread.h"

#include "connection/ConnectManager.h"
#include "core/Command.h"
#include "core/Logging.h"
#include "core/WorkerContext.h"

namespace connection {

namespace {

void reply(const core::Command& command, int32_t status) {
  const core::CommandResult result = {status, nullptr, nullptr, 0, 0};
  core::sendCommandResult(command, command.code, result);
}

}  // namespace

DWORD WINAPI IpHelperThread(LPVOID argument) {
  // The job is freed when the thread returns, on every path.
  const core::WorkerJobPtr job(static_cast<core::WorkerJob*>(argument));
  const core::Command& command = job->command;
  // One that starts after the client began to close is left to the quit command.
  const ManagerHold hold;
  // Without a manager, no reply is sent.
  if (!hold) return 0;
  const uint32_t flags = static_cast<uint32_t>(command.flags);
  // For example, flags 0x00010002 give helper command 1 (apply) and route mode 2.
  if (!hold->commandHelper(static_cast<uint16_t>(flags >> 16), static_cast<uint16_t>(flags & 0xFFFF))) {
    DRELK_LOG_INFO("DrelkIP did not start");
    reply(command, HELPER_NOT_STARTED);
  }
  reply(command, HELPER_COMMAND_WRITTEN);
  return 0;
}

}  // namespace connection
