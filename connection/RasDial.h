#pragma once
// One tunnel dial of a line: the gate, the phonebook entry for the line's protocol, the
// asynchronous dial with the window as RAS's notifier, the supervision once a second
// until the connection ends or is stopped, then hang-up and the entry deleted. Progress
// reaches the window as connection events (SendMessageW with the command's reply window
// and message, the event as wParam, 0 as lParam); RAS sends its own states the same way.
#include <windows.h>

#include <cstdint>

#include "connection/CaCertificate.h"
#include "connection/DialGate.h"
#include "connection/DialStop.h"
#include "connection/RasApi.h"
#include "core/Command.h"
#include "core/portable/ConnectionEventCodes.h"

namespace core {
class AppState;
struct Settings;
}  // namespace core

namespace connection {

constexpr DWORD SUPERVISE_INTERVAL_MS = 1000;
// After another dial ended, the next waits this long before it dials.
constexpr DWORD SWITCH_LINE_PAUSE_MS = 1000;
// The dial's immediate answer that asks for a restart of the computer.
constexpr DWORD RAS_ERROR_NEEDS_RESTART = 756;

using MessageBoxFunction = int(WINAPI*)(HWND, LPCWSTR text, LPCWSTR caption, UINT type);

// What a dial works with; a null member takes the process's own.
struct DialContext {
  core::AppState* state = nullptr;
  const core::Settings* settings = nullptr;
  IRasApi* ras = nullptr;
  ICertificateCalls* certificates = nullptr;
  DialGate* gate = nullptr;
  const DialStop* stop = nullptr;    // the stop request of the connection manager (required)
  uint32_t stopMark = 0;             // its count when the dispatcher took this DIAL
  int64_t (*clock)() = nullptr;      // seconds since 1970; null: the system's
  MessageBoxFunction messageBox = nullptr;
  DWORD superviseIntervalMs = SUPERVISE_INTERVAL_MS;
  DWORD switchPauseMs = SWITCH_LINE_PAUSE_MS;
};

// Dials the line whose id is command.text. Every dial that passed the gate ends with
// EVENT_DISCONNECTED as its last event; one refused at the gate sends nothing. 1 after
// an immediate dial failure, else 0.
DWORD runDial(const core::Command& command, const DialContext& context);

// The thread of DIAL: runDial with the connection manager's stop request, gate and
// seams; its argument is the heap copy of the command, which it ends.
DWORD WINAPI RasDialThread(LPVOID command);

}  // namespace connection
