/*
 * Creates a message-only window whose procedure finds its ReplyWindow through the pointer stored
 * at WM_NCCREATE and sorts each message. WM_CLOSE is counted. Registered event messages, and
 * WM_APP-range messages with a null lParam, become WindowEvents. Every other WM_APP-range message
 * is read as a CommandResult and copied into a Reply. The text and server line are copied during
 * the send, so what is recorded no longer depends on the worker's block. makeCommand builds the
 * commands whose replies come back here.
 */
#include "tests/support/ReplyWindow.h"

#include <algorithm>
#include <cwchar>

namespace support {

namespace {

const wchar_t WINDOW_CLASS[] = L"DrelkTestReplies";

// The names separated by NULs and the final NUL, as one text.
std::wstring areaNameBlock(const wchar_t* text) {
  std::wstring block;
  // The walk stops at the first empty name; for L"a\0b\0\0" it appends L"a\0" and L"b\0", then the
  // final NUL makes a 5-character block.
  for (const wchar_t* p = text; *p; p += wcslen(p) + 1) block.append(p, wcslen(p) + 1);
  return block + std::wstring(1, L'\0');
}

bool isLineReply(int32_t code, const core::CommandResult& result) {
  // Only for these replies is result.data read as a ServerRecord.
  return code == core::LIST_SERVERS && result.data != nullptr &&
         (result.status == core::LIST_ROW || result.status == core::LIST_PING);
}

}  // namespace

ReplyWindow::ReplyWindow() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = WINDOW_CLASS;
  RegisterClassW(&wc);  // a second registration fails harmlessly
  // this travels as the creation parameter and is stored at WM_NCCREATE; until then GWLP_USERDATA
  // is 0 and the procedure defers to DefWindowProcW.
  hwnd_ = CreateWindowExW(0, WINDOW_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                          GetModuleHandleW(nullptr), this);
}

ReplyWindow::~ReplyWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

std::vector<Reply> ReplyWindow::repliesTo(int32_t code) const {
  std::vector<Reply> found;
  for (const Reply& r : replies)
    if (r.code == code) found.push_back(r);
  return found;
}

void ReplyWindow::recordEventsOf(UINT message) { eventMessages_.push_back(message); }

std::vector<WPARAM> ReplyWindow::eventCodes() const {
  std::vector<WPARAM> codes;
  for (const WindowEvent& e : events) codes.push_back(e.event);
  return codes;
}

LRESULT CALLBACK ReplyWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ReplyWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_CLOSE) {
    ++self->closeRequests;
    return 0;
  }
  const auto& eventMessages = self->eventMessages_;
  const bool isEvent = std::find(eventMessages.begin(), eventMessages.end(), message) != eventMessages.end();
  // A reply without a result block is taken as what it is, an event, so a test sees it
  // instead of the window reading through a null block.
  const bool isAppMessage = message >= WM_APP && message <= 0xBFFF;
  // Registered event messages are tested before the range, so one inside the WM_APP range is never
  // read as a CommandResult.
  if (isEvent || (isAppMessage && lParam == 0)) {
    self->events.push_back(WindowEvent{wParam, lParam});
    if (self->onEvent) self->onEvent(self->events.back());
    return 0;
  }
  if (!isAppMessage) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto& result = *reinterpret_cast<const core::CommandResult*>(lParam);
  const int32_t code = static_cast<int32_t>(wParam);
  Reply r = {message,      code,  result.status, result.text != nullptr, L"", result.flags,
             result.value, false, core::ServerRecord(), clockMs()};
  if (result.text) r.text = code == core::LIST_AREAS ? areaNameBlock(result.text) : result.text;
  if (isLineReply(code, result)) {
    r.hasLine = true;
    r.line = *static_cast<const core::ServerRecord*>(result.data);
  }
  self->replies.push_back(r);
  if (self->onReply) self->onReply(r);
  return 0;
}

double clockMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  // Counts from the performance counter's origin, so only differences between two readings mean
  // anything.
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

core::Command makeCommand(HWND window, int32_t code, int32_t flags, const wchar_t* text,
                          const wchar_t* text2, UINT message) {
  core::Command command = {};
  command.code = code;
  command.replyWindow = window;
  command.replyMessage = message;
  command.flags = flags;
  // _wcsdup gives the command its own copies, independent of the caller's strings.
  command.text = text ? _wcsdup(text) : nullptr;
  command.text2 = text2 ? _wcsdup(text2) : nullptr;
  return command;
}

}  // namespace support
