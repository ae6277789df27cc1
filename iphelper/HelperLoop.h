#pragma once
// DrelkIP's run: it takes the client's commands from the named section whenever the
// named event is set, applies or takes back the listed routes and the DNS server, and
// cleans up by itself when the client's liveness mutex is gone.
#include "iphelper/HelperSystem.h"
#include "iphelper/portable/HelperArgs.h"

namespace iphelper {

// How long DrelkIP waits for a command before it looks whether the client still lives.
constexpr DWORD COMMAND_WAIT_MS = 1000;
// A wait or a section read that fails is tried again after a pause; after this many
// failures in a row DrelkIP takes its changes back and ends.
constexpr int HELPER_FAILURES_MAX = 10;
constexpr DWORD FAILURE_PAUSE_MS = 1000;

// First takes back what a crashed earlier run left in the journal, then serves commands
// until QUIT, the client's end or repeated failures, each of which takes every change
// back. The route list is read at each APPLY of route mode 2. 0 then; 1 when the event or
// the section could not be made.
int runHelper(const HelperArgs& args, const HelperContext& context);

}  // namespace iphelper
