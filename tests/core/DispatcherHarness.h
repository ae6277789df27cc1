#pragma once
// Stand-ins for what a dispatcher under test calls: the service workers, thread starts,
// the shell and the connection manager; the dispatcher replies to a support::ReplyWindow.
#include <windows.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/Dispatcher.h"
#include "tests/support/ReplyWindow.h"

// What the stand-ins saw, in order ("service", "thread", "ensure", "disconnect", ...).
struct Call {
  std::string kind;
  int32_t code;
  int32_t flags;
  std::wstring text;
};

// Stand-ins; the switches and the log are process-wide (one test per process).
extern bool g_serviceFails;
extern HINSTANCE g_shellResult;
std::vector<Call> takeCalls();
bool recordServiceWorker(const core::Command& command);
bool recordAndStartThread(LPTHREAD_START_ROUTINE procedure, void* argument);
bool failToStartThread(LPTHREAD_START_ROUTINE procedure, void* argument);
HINSTANCE WINAPI recordShellExecute(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                    LPCWSTR folder, INT show);
// Own-thread worker: replies {STATUS_OK, its text, its flags, value 77} and ends its job.
DWORD WINAPI echoWorker(LPVOID copy);
void recordEnsureConnection();
void recordDisconnect();
void recordShutdown();

constexpr UINT RAS_EVENT_MESSAGE = WM_APP + 0x40;
constexpr int32_t ECHO_VALUE = 77;
