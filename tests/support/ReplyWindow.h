#pragma once
// The tests' one reply window: a hidden message-only window of the test thread that
// records every reply a worker sends it (SendMessageW of a CommandResult, any message of
// the WM_APP range) and the events of the messages it is told to (the connection events,
// RAS's notifications) while the test pumps its messages; and the one Command builder.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/portable/ServerRecord.h"
#include "tests/support/MessagePump.h"

namespace support {

// One reply as the window took it.
struct Reply {
  UINT message;
  int32_t code;  // wParam
  int32_t status;
  bool hasText;
  std::wstring text;  // the area-name block of LIST_AREAS keeps its NULs
  int32_t flags;
  int32_t value;
  bool hasLine;          // a LIST_SERVERS row or ping, with a copy of its line
  core::ServerRecord line;
  double atMs;  // clockMs() when it arrived
};

// A message that carries no CommandResult, as the window took it.
struct WindowEvent {
  WPARAM event;
  LPARAM error;  // RAS's error code with its own notifications, 0 with the program's
};

class ReplyWindow {
 public:
  ReplyWindow();
  ~ReplyWindow();
  ReplyWindow(const ReplyWindow&) = delete;
  ReplyWindow& operator=(const ReplyWindow&) = delete;
  HWND handle() const { return hwnd_; }

  // The replies with wParam code, in arrival order.
  std::vector<Reply> repliesTo(int32_t code) const;

  // Records `message` as an event (its lParam is no CommandResult), of any range.
  void recordEventsOf(UINT message);
  std::vector<WindowEvent> events;
  // The events' codes, in arrival order.
  std::vector<WPARAM> eventCodes() const;
  // Runs inside the window procedure for each event, after it was recorded.
  std::function<void(const WindowEvent&)> onEvent;

  std::vector<Reply> replies;
  // WM_CLOSE is counted, not obeyed (RUN_UPDATER asks the window to close).
  int closeRequests = 0;
  // Runs inside the window procedure for each reply, after it was recorded, while the
  // worker still waits in SendMessageW.
  std::function<void(const Reply&)> onReply;

 private:
  static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
  std::vector<UINT> eventMessages_;
};

// Milliseconds on a fine clock, for spacing and ordering checks.
double clockMs();

// The command as the window posts it: replies go to `window` with `message`; the texts
// are heap copies (null stays null) that whoever takes the command frees.
core::Command makeCommand(HWND window, int32_t code, int32_t flags = 0,
                          const wchar_t* text = nullptr, const wchar_t* text2 = nullptr,
                          UINT message = core::MSG_COMMAND_RESULT);

}  // namespace support
