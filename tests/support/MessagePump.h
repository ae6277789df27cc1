#pragma once
// The tests' one message pump: a test thread that owns windows (a reply window, a kit
// window, the client's view) handles their messages while it waits for what they show.
#include <windows.h>

#include <functional>

namespace support {

// Generous: a loaded machine running Wine under an emulator can be slow, and only a broken
// behaviour misses it.
constexpr DWORD PUMP_BOUND_MS = 30000;

// Handles the test thread's messages until done() holds (true) or the bound has passed
// (false); done() is asked after each round of messages.
bool pumpUntil(const std::function<bool()>& done, DWORD boundMs = PUMP_BOUND_MS);
// Handles the messages already waiting for the test thread.
void pumpPending();

}  // namespace support
