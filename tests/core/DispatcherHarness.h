#pragma once
// A dispatcher on its own queue and store, replying to a hidden message-only window of
// the test thread, with stand-ins for the service workers, thread starts and the shell.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/CommandQueue.h"
#include "core/Dispatcher.h"

struct Reply {
  UINT message;
  int32_t code;  // wParam
  int32_t status;
  bool hasText;
  std::wstring text;  // the area-name block keeps its NULs
  int32_t flags;
  int32_t value;
  DWORD tick;
};

// What the stand-ins saw, in order ("service", "thread", "ensure", "disconnect", ...).
struct Call {
  std::string kind;
  int32_t code;
  int32_t flags;
  std::wstring text;
};

class ReplyWindow {
 public:
  ReplyWindow();
  ~ReplyWindow();
  HWND handle() const { return hwnd_; }
  std::vector<Reply> replies;
  int closeRequests = 0;

 private:
  static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

// Handles the test thread's messages until done() holds or the time is up. The bound is
// generous: a loaded machine running Wine under an emulator can be slow.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 30000);

// Stand-ins; the switches and the log are process-wide (one test per process).
extern bool g_serviceFails;
extern HINSTANCE g_shellResult;
std::vector<Call> takeCalls();
bool recordServiceWorker(char* owner, const core::Command& command);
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
