#pragma once
// PING_AREA: measures the delay of every line of one area, at most five at a time.
#include <windows.h>

#include <cstdint>

#include "core/Command.h"
#include "core/WorkerContext.h"
#include "core/portable/ServerRecord.h"

namespace core {

constexpr int PING_SLOT_COUNT = 5;
// Pause after each ping start, so the echoes of a sweep do not leave in one burst.
constexpr DWORD PING_START_SPACING_MS = 10;
// A line with a preset delay is not measured: its ping takes this many times the delay.
constexpr uint32_t PRESET_DELAY_WAIT_FACTOR = 4;

// What a sweep hands each ping: a copy of the line, of the sweep's command, whose texts
// stay with the sweep (null here), and the sweep's context. PingServerThread owns it.
struct PingJob {
  ServerRecord record;
  Command command;
  const WorkerContext* context;
};

// Takes over from the running sweep of the context's marks (waiting for its end), then
// starts a PingServerThread for each line of the area Command.text matching the mask
// Command.flags, in one of five slots, 10 ms apart, while no newer sweep takes over.
// Does not wait for the pings. Takes a WorkerJob.
DWORD WINAPI PingAllThread(LPVOID job);

// Takes the line's delay (kept when positive, else the preset delay, else measured with
// the context's network; -1 when nothing answered), stores it as the latency of the line
// if the line is still listed in the context's store, and replies LIST_PING with the
// line under wParam LIST_SERVERS.
DWORD WINAPI PingServerThread(LPVOID job);

}  // namespace core
