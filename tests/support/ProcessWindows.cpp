/*
 * Finds a top-level window of a given process by enumerating every top-level window and testing
 * each against a WindowQuery; waitForWindow repeats that search every 50 ms until a match appears
 * or the bound passes.
 */
#include "tests/support/ProcessWindows.h"

#include <cwchar>

namespace support {

namespace {

constexpr DWORD POLL_MS = 50;
constexpr int TEXT_MAX_CHARS = 128;

struct WindowSearch {
  const WindowQuery& query;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM arg) {
  auto* search = reinterpret_cast<WindowSearch*>(arg);
  const WindowQuery& query = search->query;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != query.pid) return TRUE;
  // One buffer holds the class name and then the title; text longer than 127 characters is cut and
  // so never equals a longer query string.
  wchar_t text[TEXT_MAX_CHARS] = {};
  GetClassNameW(window, text, TEXT_MAX_CHARS);
  if (query.className && wcscmp(text, query.className) != 0) return TRUE;
  GetWindowTextW(window, text, TEXT_MAX_CHARS);
  if (query.title && wcscmp(text, query.title) != 0) return TRUE;
  if (query.property && !GetPropW(window, query.property)) return TRUE;
  if (query.shown && !IsWindowVisible(window)) return TRUE;
  search->found = window;
  // Returning FALSE stops EnumWindows at the first match in enumeration order.
  return FALSE;
}

}  // namespace

HWND findWindow(const WindowQuery& query) {
  WindowSearch search = {query, nullptr};
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND waitForWindow(const WindowQuery& query, DWORD boundMs) {
  const DWORD start = GetTickCount();
  // The do-while searches at least once even when boundMs is 0.
  do {
    if (HWND found = findWindow(query)) return found;
    Sleep(POLL_MS);
  } while (GetTickCount() - start < boundMs);
  return nullptr;
}

}  // namespace support
