// Placeholder until the web-service workers land: answers that the service is not
// available in this build.
#include "Net/NetProcessor.h"

bool startCommandWorker(char* owner, const Command& command) {
  delete owner;
  CommandResult result = {STATUS_NOT_AVAILABLE, nullptr, L"not available yet", command.flags, 0};
  sendCommandResult(command, command.code, result);
  Command copy = command;
  freeCommandTexts(copy);
  return true;
}
