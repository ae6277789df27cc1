#pragma once
// The service client's entry: one thread per command handed over by the dispatcher.
#include "core/Command.h"

namespace net {

// Starts the worker thread of the command's code; the thread owns a copy of the command
// and frees its texts. False when no thread could be started: nothing was taken over
// (the caller still owns the command's texts) and the caller replies with a failure.
bool startCommandWorker(const core::Command& command);

}  // namespace net
